// quillarde-gen's command line, built from the input as a user would type it: options of the
// command, each followed by its value where it takes one, values that look like options
// ("--help", "-h", "--quiet", "--", "-"), unknown options, a missing last value. The parse must
// never take a value for an option nor an option for a value, and the run must end with 0, 1 or
// 2 (2 exactly for a bad usage), never with an exception. It runs in a folder of its own:
// every file name it is given is one of a few relative names there.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AwkwardText.h"
#include "FuzzSupport.h"
#include "cli/GenOptions.h"
#include "cli/GenRun.h"
#include "platform/CodePage.h"

namespace quillarde::fuzz {

namespace {

enum class Takes { Flag, Text, File, Output, Folder, Format, Depth };

struct OptionName {
  const char* name;
  Takes takes;
};

const OptionName kGenerate[] = {
    {"base", Takes::File},       {"placeholder", Takes::Text}, {"folder", Takes::Folder},
    {"filter", Takes::Text},     {"list", Takes::File},        {"sort", Takes::Flag},
    {"append", Takes::File},     {"format", Takes::Format},    {"output", Takes::Output},
    {"quiet", Takes::Flag},      {"dry-run", Takes::Flag},     {"lossy", Takes::Flag},
    {"help", Takes::Flag},       {"version", Takes::Flag}};
// A generation that needs nothing more: --base and --list are given first.
const OptionName kComplete[] = {{"placeholder", Takes::Text}, {"sort", Takes::Flag},
                                {"quiet", Takes::Flag}, {"dry-run", Takes::Flag},
                                {"lossy", Takes::Flag}};
const OptionName kList[] = {
    {"folders", Takes::Flag},     {"files", Takes::Flag},      {"depth", Takes::Depth},
    {"all", Takes::Flag},         {"folder-filter", Takes::Text}, {"file-filter", Takes::Text},
    {"no-path", Takes::Flag},     {"no-extension", Takes::Flag}, {"output", Takes::Output},
    {"quiet", Takes::Flag},       {"help", Takes::Flag},       {"version", Takes::Flag}};

// Names of the working folder; some look like options.
const char* const kFiles[] = {"base.txt", "list.txt", "-", "--quiet", "-h", "missing.txt", "dir"};
const char* const kOutputs[] = {"-", "out.txt", "-x", "--help"};
const char* const kFolders[] = {"dir", ".", "missing", "--quiet", "-"};
const char* const kFormats[] = {"plain", "batch", "workspace", "--format", "utf8"};
// Values a user might give that are options, or close to them.
const char* const kTricky[] = {"--help", "-h", "--version", "-v", "--", "-", "--quiet",
                               "--base=x", "--placeholder", "list", "", "--sort"};

// The folder the runs read and write in, made once.
void EnterWorkFolder() {
  static bool entered = false;
  if (entered) return;
  entered = true;
  static char folder[] = "/tmp/quillarde-fuzz-cli-XXXXXX";
  if (mkdtemp(folder) == nullptr || chdir(folder) != 0) std::abort();
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  });
  const auto write = [](const char* name, const char* text) { std::ofstream(name, std::ios::binary) << text; };
  write("base.txt", "rem NOMREP \xE9t\xE9\r\necho NomRep\r\n");
  write("list.txt", "Alpha\r\n--help\r\n\xC9t\xE9\r\n");
  write("--quiet", "NOMREP\r\n");
  write("-h", "-h NOMREP\r\n");
  std::filesystem::create_directories("dir/beta");
  std::filesystem::create_directories("dir/Alpha/sous");
  write("dir/beta/base.txt", "x");
}

class FakeConsole final : public Console {
 public:
  std::string ReadStandardInput() override { return "echo NOMREP\r\n"; }
  bool WriteStandardOutput(std::string_view) override { return true; }
  void WriteStandardError(std::string_view) override {}
};

// What the command line says, as the builder of it knows.
struct Expected {
  bool listCommand = false;
  bool complete = false;  // a whole generation command, which must parse
  bool spelled = true;    // every value given is UTF-8, as texts are
  std::optional<GenCommand::Kind> helpOrVersion;  // the first one given as an option
  bool bad = false;        // an unknown option or a missing value
  bool badFirst = false;   // ... before any help or version
  std::map<std::string, std::string> values;      // the last value of each option
  std::set<std::string> flags;
  std::string where;
};

std::string ArgumentText(FuzzInput& input) {
  std::string text = input.Text(24);
  std::erase(text, '\0');  // no argument holds one
  return text;
}

std::vector<std::string> Build(FuzzInput& input, Expected& e) {
  std::vector<std::string> arguments;
  const std::uint8_t kind = input.Byte() % 4;
  e.listCommand = kind == 0;
  e.complete = kind == 1;
  if (e.listCommand) {
    arguments.push_back("list");
    arguments.push_back(kFolders[input.Byte() % std::size(kFolders)]);
  }
  if (e.complete) {
    arguments = {"--base", "base.txt", "--list", "list.txt"};
    e.values = {{"base", "base.txt"}, {"list", "list.txt"}};
  }
  const auto* options = e.listCommand ? kList : e.complete ? kComplete : kGenerate;
  const std::size_t count = e.listCommand ? std::size(kList)
                            : e.complete  ? std::size(kComplete)
                                          : std::size(kGenerate);
  while (!input.empty() && arguments.size() < 24) {
    const std::uint8_t b = input.Byte();
    if (e.complete) {
      // nothing but the options of a whole command, each with its value
    } else if (b % 16 == 15) {  // an unknown option (no known one begins so)
      arguments.push_back("--zz" + ArgumentText(input));
      e.bad = true;
      e.badFirst |= !e.helpOrVersion;
      continue;
    } else if (b % 16 == 14) {  // a short form of help or version
      const bool help = input.Byte() % 2 == 0;
      arguments.push_back(help ? "-h" : "-v");
      if (!e.helpOrVersion) e.helpOrVersion = help ? GenCommand::Kind::Help : GenCommand::Kind::Version;
      continue;
    }
    const OptionName& option = options[input.Byte() % count];
    const std::string name = option.name;
    if (option.takes == Takes::Flag) {
      arguments.push_back("--" + name);
      if (name == "help" && !e.helpOrVersion) e.helpOrVersion = GenCommand::Kind::Help;
      if (name == "version" && !e.helpOrVersion) e.helpOrVersion = GenCommand::Kind::Version;
      e.flags.insert(name);
      continue;
    }
    std::string value;
    const std::uint8_t pick = input.Byte();
    switch (option.takes) {
      case Takes::File: value = kFiles[pick % std::size(kFiles)]; break;
      case Takes::Output: value = kOutputs[pick % std::size(kOutputs)]; break;
      case Takes::Folder: value = kFolders[pick % std::size(kFolders)]; break;
      case Takes::Format: value = kFormats[pick % std::size(kFormats)]; break;
      case Takes::Depth: value = pick % 2 ? std::to_string(pick % 120) : kTricky[pick / 2 % std::size(kTricky)]; break;
      default: value = pick % 2 ? ArgumentText(input) : kTricky[pick / 2 % std::size(kTricky)]; break;
    }
    if (input.empty() && b % 2 == 0 && !e.complete) {  // the value is missing
      arguments.push_back("--" + name);
      e.bad = true;
      e.badFirst |= !e.helpOrVersion;
      break;
    }
    if (b % 4 == 1) {
      arguments.push_back("--" + name + "=" + value);
    } else {
      arguments.push_back("--" + name);
      arguments.push_back(value);
    }
    e.values[name] = value;
    e.spelled &= IsValidUtf8(value);
  }
  if (e.complete && !e.values.contains("placeholder")) {
    arguments.insert(arguments.end(), {"--placeholder", "NOMREP"});
    e.values["placeholder"] = "NOMREP";
  }
  for (const auto& a : arguments) e.where += " " + Quoted(a);
  return arguments;
}

void CheckText(const std::optional<std::string>& field, const Expected& e, const char* name) {
  const auto it = e.values.find(name);
  if (it == e.values.end()) return;
  FUZZ_CHECK(field && *field == it->second,
             std::string("--") + name + " is " + (field ? Quoted(*field) : "unset") + " in" + e.where);
}

void CheckFlag(bool field, const Expected& e, const char* name) {
  FUZZ_CHECK(field == e.flags.contains(name), std::string("--") + name + " is " +
                                                  (field ? "set" : "unset") + " in" + e.where);
}

}  // namespace

std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  const auto seed = [&](std::initializer_list<int> bytes, std::string_view text = {}) {
    SeedWriter w;
    for (int b : bytes) w.Byte(static_cast<std::uint8_t>(b));
    if (!text.empty()) w.Text(text).Byte(2).Byte(2).Byte(0).Byte(2).Byte(11);
    seeds.push_back(w.bytes());
  };
  for (int t = 0; t < static_cast<int>(std::size(kTricky)); ++t) {
    // A whole command: --placeholder <value> given apart, then joined by "=", then --quiet.
    seed({1, 0, 0, 2 * t, 1, 0, 2 * t, 0, 2});
    // Free: --base base.txt --placeholder <value> --list list.txt --quiet.
    seed({2, 2, 0, 0, 2, 1, 2 * t, 2, 4, 1, 2, 9});
  }
  for (const auto& awkward : testing::AwkwardTexts())
    if (awkward.text.size() < 24) seed({2, 2, 0, 0, 2, 1, 1}, awkward.text);
  // List: list dir --depth <tricky> --folder-filter=<value> --output -.
  seeds.push_back(SeedWriter().Byte(0).Byte(0).Byte(2).Byte(2).Byte(6).Byte(1).Byte(4).Byte(1)
                      .Text("*\\beta").Byte(2).Byte(8).Byte(0).bytes());
  // A missing last value, a short help, help after a bad value.
  seed({2, 2, 1, 0});
  seed({2, 14, 0});
  seed({0, 0, 2, 2, 6, 2, 12, 0});
  return seeds;
}

void TestOneInput(FuzzInput& input) {
  EnterWorkFolder();
  Expected e;
  const std::vector<std::string> arguments = Build(input, e);
  const GenCommand command = ParseGenCommand(arguments);
  using Kind = GenCommand::Kind;

  // Options are met in their turn: help or version ends the parsing, unless a bad usage came
  // first (a bad value before them counts too).
  if (command.kind == Kind::Help || command.kind == Kind::Version)
    FUZZ_CHECK(e.helpOrVersion == command.kind, "a value taken for help or version in" + e.where);
  if (e.badFirst) FUZZ_CHECK(command.kind == Kind::BadUsage, "a bad usage accepted:" + e.where);
  else if (e.helpOrVersion)
    FUZZ_CHECK(command.kind == *e.helpOrVersion || command.kind == Kind::BadUsage,
               "help or version not shown for" + e.where);
  else if (e.bad)
    FUZZ_CHECK(command.kind == Kind::BadUsage, "a bad usage accepted:" + e.where);
  if (e.complete && e.spelled)
    FUZZ_CHECK(command.kind == Kind::Generate,
               "a whole command refused (" + Quoted(command.usageError) + "):" + e.where);
  if (command.kind == Kind::Generate) {
    FUZZ_CHECK(!e.listCommand, "list read as a generation:" + e.where);
    const GenRequest& r = command.generate;
    if (e.values.contains("base"))
      FUZZ_CHECK(r.baseFile == e.values.at("base"), "--base is " + Quoted(r.baseFile) + " in" + e.where);
    if (e.values.contains("output"))
      FUZZ_CHECK(r.outputFile == e.values.at("output"), "--output is " + Quoted(r.outputFile) + " in" + e.where);
    CheckText(r.placeholder, e, "placeholder");
    CheckText(r.filter, e, "filter");
    CheckText(r.listFile, e, "list");
    CheckText(r.appendFile, e, "append");
    CheckText(r.folder, e, "folder");
    CheckFlag(r.sort, e, "sort");
    CheckFlag(r.quiet, e, "quiet");
    CheckFlag(r.dryRun, e, "dry-run");
    CheckFlag(r.lossy, e, "lossy");
  }
  if (command.kind == Kind::List) {
    FUZZ_CHECK(e.listCommand, "a generation read as list:" + e.where);
    CheckFlag(command.list.quiet, e, "quiet");
    CheckFlag(command.list.settings.allLevels, e, "all");
    if (e.values.contains("output"))
      FUZZ_CHECK(command.list.outputFile == e.values.at("output"), "--output in" + e.where);
    if (e.values.contains("folder-filter"))
      FUZZ_CHECK(command.list.settings.folderFilter == e.values.at("folder-filter"),
                 "--folder-filter in" + e.where);
  }

  FakeConsole console;
  int status = -1;
  try {
    status = RunGenCommand(command, console, "4.2.0.0");
  } catch (const std::exception& x) {
    Fail(__FILE__, __LINE__, "the run threw", std::string(x.what()) + " for" + e.where);
  }
  FUZZ_CHECK(status == 0 || status == 1 || status == 2,
             "exit status " + std::to_string(status) + " for" + e.where);
  FUZZ_CHECK((status == 2) == (command.kind == Kind::BadUsage),
             "exit status " + std::to_string(status) + " for" + e.where);
}

}  // namespace quillarde::fuzz
