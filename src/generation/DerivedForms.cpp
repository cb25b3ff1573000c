#include "generation/DerivedForms.h"

#include <charconv>

#include "common/PathStyle.h"

namespace quillarde {

namespace {

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

struct Element {
  std::size_t start = 0;  // of the last element
  std::size_t end = 0;    // before the trailing separators
};

Element LastElement(std::string_view value) {
  Element e;
  e.end = value.size();
  while (e.end > 0 && IsSeparator(value[e.end - 1])) --e.end;
  e.start = e.end;
  while (e.start > 0 && !IsSeparator(value[e.start - 1])) --e.start;
  return e;
}

// Where the extension of `element` starts (its size when it has none).
std::size_t ExtensionStart(std::string_view element) {
  const std::size_t dot = element.rfind('.');
  if (dot == std::string_view::npos) return element.size();
  if (element.substr(0, dot).find_first_not_of('.') == std::string_view::npos) return element.size();
  return dot;
}

void AppendNumber(std::string& out, std::size_t number, std::uint8_t width) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  const auto size = static_cast<std::size_t>(end - digits);
  if (size < width) out.append(width - size, '0');
  out.append(digits, size);
}

}  // namespace

FormCode ReadFormCode(std::string_view text) {
  if (text.size() < 2 || text[0] != '~') return {};
  const char first = Lower(text[1]);
  const char second = text.size() > 2 ? Lower(text[2]) : '\0';
  switch (first) {
    case 'n':
      if (second == 'x') return {DerivedForm::NameExtension, 0, 3};
      return {DerivedForm::Name, 0, 2};
    case 'x':
      return {DerivedForm::Extension, 0, 2};
    case 'p':
      return {DerivedForm::Path, 0, 2};
    case 'f':
      return {DerivedForm::Full, 0, 2};
    case 'i':
      if (second >= '1' && second <= '9')
        return {DerivedForm::Number, static_cast<std::uint8_t>(second - '0'), 3};
      return {DerivedForm::Number, 0, 2};
    default:
      return {};
  }
}

void AppendDerivedForm(std::string& out, const FormCode& code, std::string_view value,
                       std::string_view parentFolder, std::size_t number) {
  const auto element = [&] {
    const Element e = LastElement(value);
    return value.substr(e.start, e.end - e.start);
  };
  switch (code.form) {
    case DerivedForm::Value:
      out += value;
      return;
    case DerivedForm::Name: {
      const std::string_view name = element();
      out += name.substr(0, ExtensionStart(name));
      return;
    }
    case DerivedForm::Extension: {
      const std::string_view name = element();
      out += name.substr(ExtensionStart(name));
      return;
    }
    case DerivedForm::NameExtension:
      out += element();
      return;
    case DerivedForm::Path:
      out += value.substr(0, LastElement(value).start);
      return;
    case DerivedForm::Full:
      if (!parentFolder.empty()) {
        out += parentFolder;
        if (!IsSeparator(parentFolder.back())) {
          // The folder's own separator; a folder without one is native.
          const std::size_t last = parentFolder.find_last_of("/\\");
          out += last == std::string_view::npos ? PathStyle::Native().separator : parentFolder[last];
        }
      }
      out += value;
      return;
    case DerivedForm::Number:
      AppendNumber(out, number, code.width);
      return;
  }
}

}  // namespace quillarde
