#include "app/ApplicationTitle.h"

#include <gtest/gtest.h>

#include "platform/CodePage.h"

namespace quillarde {
namespace {

TEST(ApplicationTitle, FromExecutableName) {
  struct Case {
    const char* name;
    std::string path;
    PathStyle style;
    std::string title;
  };
  const Case cases[] = {
      {"windows_exe", "C:\\Programmes\\Quillarde.exe", PathStyle::Windows(), "Quillarde"},
      {"cut_at_first_dot", "C:\\Outils\\MY.TOOL.EXE", PathStyle::Windows(), "My"},
      {"drive_without_separator", "C:QUILL.EXE", PathStyle::Windows(), "Quill"},
      {"native_no_extension", "/usr/local/bin/Quillarde", PathStyle::Native(), "Quillarde"},
      {"native_backslash_is_a_character", "/opt/A\\B.x", PathStyle::Native(), "A\\b"},
      {"first_kept_rest_lowered", "/x/qUILLARDE", PathStyle::Native(), "quillarde"},
      {"accented_letters_lowered", "/x/" + std::string("ÉCRIRE.EXE"), PathStyle::Native(),
       std::string("Écrire")},
      {"name_starting_with_dot", "/x/.hidden", PathStyle::Native(), ""},
      {"bare_name", "Quillarde", PathStyle::Native(), "Quillarde"},
  };
  for (const auto& c : cases) EXPECT_EQ(ApplicationTitle(c.path, c.style), c.title) << c.name;
}

}  // namespace
}  // namespace quillarde
