// Masks against the plain backtracking matcher of ReferenceMask.h: both must agree on every
// subject, and an invalid mask must fail with the same position and message. The input bytes are
// Windows-1252 characters, given to the program as its UTF-8 texts.

#include <string>
#include <variant>
#include <vector>

#include "AwkwardText.h"
#include "FuzzSupport.h"
#include "ReferenceMask.h"
#include "platform/CodePage.h"
#include "values/Mask.h"

namespace quillarde::fuzz {

std::vector<std::string> Seeds() {
  const std::vector<std::string> masks = {
      "*\\[a-c]*\\*", "*\\\xE9*\\*", "*\\a?\\*", "x*?", "*\\[]\\*", "[!-a]", "[a-]]", "[a-",
      "*a*b*c*d*e*f*g*h*i*j*k*l*m*n*o*p*q*r*s*t*u*v*w*x*y*z*0*1*2*3*4", "a*?b", "[!a]*", "*"};
  std::vector<std::string> seeds;
  for (const auto& mask : masks)
    for (const auto& awkward : testing::AwkwardTexts())
      if (awkward.text.size() < 100)
        seeds.push_back(
            SeedWriter().Text(mask).Rest("C:\\" + Windows1252OfUtf8(awkward.text) + "\\").bytes());
  seeds.push_back(SeedWriter().Text("*\\Projets\\*").Rest("C:\\Projets\\2020\\").bytes());
  return seeds;
}

void TestOneInput(FuzzInput& input) {
  const std::string mask = input.Text(80);
  std::string subject = input.Rest();
  if (subject.size() > 300) subject.resize(300);

  const auto compiled = reference::Compile(mask);
  if (const auto* position = std::get_if<std::size_t>(&compiled)) {
    // The message shows the whole mask: a NUL, which would end it, shows as U+FFFD.
    std::string shown;
    for (const char c : Utf8OfWindows1252(mask)) {
      if (c == '\0')
        shown += "\xEF\xBF\xBD";
      else
        shown += c;
    }
    const std::string expected = "'" + shown + std::string("' est un masque incorrect à (") +
                                 std::to_string(*position) + ")";
    try {
      const TMask accepted(Utf8OfWindows1252(mask));
      Fail(__FILE__, __LINE__, "invalid mask compiled", Quoted(mask) + " should fail at " +
                                                            std::to_string(*position));
    } catch (const EMaskException& e) {
      FUZZ_CHECK(e.what() == expected, "mask " + Quoted(mask) + " failed with " +
                                           Quoted(e.what()) + ", not " + Quoted(expected));
    }
    return;
  }
  const auto& elements = std::get<std::vector<reference::Element>>(compiled);
  bool matches = false;
  try {
    matches = TMask(Utf8OfWindows1252(mask)).Matches(Utf8OfWindows1252(subject));
  } catch (const EMaskException& e) {
    Fail(__FILE__, __LINE__, "valid mask refused", Quoted(mask) + ": " + Quoted(e.what()));
  }
  const bool expected = reference::MaskMatcher(elements, subject).Match(0, 0);
  FUZZ_CHECK(matches == expected, "mask " + Quoted(mask) + " against " + Quoted(subject) +
                                      (expected ? " should match" : " should not match"));
  FUZZ_CHECK(MatchesMask(Utf8OfWindows1252(mask), Utf8OfWindows1252(subject)) == expected,
             Quoted(mask) + " " + Quoted(subject));
}

}  // namespace quillarde::fuzz
