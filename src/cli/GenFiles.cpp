#include "cli/GenFiles.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "cli/GenRun.h"
#include "common/Failure.h"
#include "platform/CodePage.h"

namespace quillarde {

namespace {

std::string ReadBytes(const std::string& path, Console& console) {
  if (path == kStandardStream) return console.ReadStandardInput();
  std::ifstream in(ToUtf8(path), std::ios::binary);
  if (!in)
    throw Failure(FromUtf8("Impossible d'ouvrir le fichier \"") +
                  FromUtf8(std::filesystem::absolute(ToUtf8(path)).string()) + "\".");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string PlainText(const std::string& bytes) {
  std::string text;
  text.reserve(bytes.size());
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r') {
      text += "\r\n";
      if (i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
    } else if (bytes[i] == '\n') {
      text += "\r\n";
    } else {
      text += bytes[i];
    }
  }
  return text;
}

}  // namespace

std::string ReadScript(const std::string& path, Console& console) {
  return PlainText(ReadBytes(path, console));
}

std::string ReadValueList(const std::string& path, Console& console) {
  return PlainText(ReadBytes(path, console));
}

std::string LossyCharactersMessage(std::string_view, OutputFormat) { return {}; }

void WriteText(const std::string& path, std::string_view text, OutputFormat format,
               Console& console) {
  if (format != OutputFormat::Plain) throw Failure("plain only");
  if (path == kStandardStream) {
    if (!console.WriteStandardOutput(text)) throw Failure("stdout");
    return;
  }
  const std::string native = ToUtf8(path);
  const std::string temporary = native + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) throw Failure(FromUtf8("Impossible de créer le fichier \"") + path + "\".");
  }
  if (std::rename(temporary.c_str(), native.c_str()) != 0)
    throw Failure(FromUtf8("Impossible de créer le fichier \"") + path + "\".");
}

}  // namespace quillarde
