#include "cli/GenOptions.h"

#include <charconv>
#include <functional>
#include <map>
#include <stdexcept>
#include <string_view>

#include "platform/CodePage.h"

namespace quillarde {

namespace {

constexpr GenValueKind kFlag = GenValueKind::None;
constexpr GenValueKind kText = GenValueKind::Text;
constexpr GenValueKind kFile = GenValueKind::File;
constexpr GenValueKind kFolder = GenValueKind::Folder;
constexpr GenValueKind kNumber = GenValueKind::Number;
constexpr GenValueKind kChoice = GenValueKind::Choice;
constexpr GenCommandName kGenerate = GenCommandName::Generate;
constexpr GenCommandName kList = GenCommandName::List;
constexpr GenCommandName kBoth = GenCommandName::Both;

// In the order the help shows them.
constexpr GenOption kOptions[] = {
    {"base", 0, kFile, "FICHIER",
     "le script de base (.bat lu en page de codes DOS, .wor sans ses lignes d'en-tête « ! », "
     "tout autre nom en texte, UTF-8 ou Windows-1252 selon --encoding)",
     kGenerate, ""},
    {"placeholder", 0, kText, "TEXTE", "la valeur à remplacer (4 caractères au moins)", kGenerate,
     ""},
    {"folder", 0, kFolder, "DOSSIER", "les valeurs sont les noms des sous-dossiers du dossier, triés",
     kGenerate, ""},
    {"filter", 0, kText, "NOMS",
     "seulement les sous-dossiers qui contiennent un fichier de ce nom, une fois par fichier "
     "(jokers * et ?, noms séparés par ;)",
     kGenerate, ""},
    {"list", 0, kFile, "FICHIER", "les valeurs sont les lignes de la liste de valeurs (texte brut)",
     kGenerate, ""},
    {"sort", 0, kFlag, "", "trie les valeurs de la liste, comme le tri à l'exécution", kGenerate, ""},
    {"append", 0, kFile, "FICHIER", "part de ce script final et ajoute les copies après lui",
     kGenerate, ""},
    {"format", 0, kChoice, "FORMAT",
     "plain (texte Windows-1252, par défaut), utf8 (texte UTF-8), batch (page de codes DOS) ou "
     "workspace",
     kGenerate, "plain utf8 batch workspace"},
    {"lf", 0, kFlag, "",
     "fins de ligne LF au lieu de CR LF, pour un script lu par sh (--format plain ou utf8)",
     kGenerate, ""},
    {"encoding", 0, kChoice, "CODAGE",
     "lecture des scripts et listes en texte ou workspace : auto (par défaut, comme la fenêtre : "
     "UTF-8 si le fichier en est, sinon Windows-1252), cp1252 ou utf-8",
     kGenerate, "auto cp1252 utf-8"},
    {"output", 'o', kFile, "FICHIER",
     "écrit le script final dans ce fichier (par défaut la sortie standard)", kGenerate, ""},
    {"lossy", 0, kFlag, "",
     "écrit même les caractères que la page de codes de la sortie (Windows-1252 ou DOS) change",
     kGenerate, ""},
    {"protect", 0, kChoice, "CIBLE",
     "protège les valeurs pour l'interpréteur du script : none (par défaut, telles quelles), "
     "batch (cmd : % doublé, ^ & | < > échappés hors guillemets) ou sh (guillemets et barres "
     "obliques inverses selon les guillemets où la valeur se trouve)",
     kGenerate, "none batch sh"},
    {"derived", 0, kFlag, "",
     "formes dérivées : la valeur à remplacer suivie de ~n (nom sans extension), ~x (extension), "
     "~nx (dernier élément), ~p (chemin avant lui), ~f (chemin complet) ou ~i, ~i3 (numéro de la "
     "copie, sur 3 chiffres)",
     kGenerate, ""},
    {"dry-run", 0, kFlag, "",
     "n'écrit rien ; affiche une ligne d'en-tête puis, par valeur, séparés par des tabulations : "
     "son numéro, la valeur, sa forme écrite et ses indicateurs (vide, doublon, caractères perdus, "
     "caractères spéciaux, espaces au bord, tiret au début, modifiée par la protection)",
     kGenerate, ""},
    {"files", 0, kFlag, "", "les fichiers trouvés (par défaut)", kList, ""},
    {"folders", 0, kFlag, "", "les dossiers trouvés", kList, ""},
    {"depth", 0, kNumber, "N", "profondeur de 0 (par défaut) à 100", kList, ""},
    {"all", 0, kFlag, "", "tous les niveaux (100)", kList, ""},
    {"folder-filter", 0, kText, "MASQUES", "filtre(s) de dossier, séparés par ; (par défaut *)",
     kList, ""},
    {"file-filter", 0, kText, "NOMS", "filtre(s) de fichier, séparés par ; (par défaut *.*)", kList,
     ""},
    {"no-path", 0, kFlag, "", "sans le chemin (pour les dossiers : le dernier dossier seul)", kList,
     ""},
    {"no-extension", 0, kFlag, "", "sans l'extension (fichiers seulement)", kList, ""},
    {"output", 'o', kFile, "FICHIER", "écrit la liste dans ce fichier (par défaut la sortie standard)",
     kList, ""},
    {"format", 0, kChoice, "FORMAT",
     "plain (texte Windows-1252, par défaut) ou utf8 (texte UTF-8)", kList, "plain utf8"},
    {"lossy", 0, kFlag, "", "écrit même les noms que Windows-1252 change", kList, ""},
    {"quiet", 0, kFlag, "", "n'affiche pas le compte rendu sur la sortie d'erreur", kBoth, ""},
    {"help", 'h', kFlag, "", "affiche cette aide et quitte", kBoth, ""},
    {"version", 'v', kFlag, "", "affiche la version et quitte", kBoth, ""},
};

bool Takes(const GenOption& option, GenCommandName command) {
  return option.command == command || option.command == kBoth;
}

class BadUsage {
 public:
  explicit BadUsage(std::string message) : message(std::move(message)) {}
  std::string message;
};

// An option of the other command, given to `command`.
std::string ElsewhereMessage(const std::string& spelled, GenCommandName command) {
  return spelled + (command == kList ? " ne s'emploie pas avec list" : " ne s'emploie qu'avec list");
}

// What each option does to the request, by its long name.
using Handlers = std::map<std::string_view, std::function<void(const std::string& value)>>;

// The long option that `name` names: itself, or the only one it begins.
const GenOption& FindLong(std::string_view name, GenCommandName command) {
  std::vector<const GenOption*> candidates;
  for (const GenOption& o : kOptions) {
    if (!Takes(o, command)) continue;
    if (o.name == name) return o;
    if (!name.empty() && o.name.starts_with(name)) candidates.push_back(&o);
  }
  if (candidates.size() == 1) return *candidates.front();
  if (candidates.empty()) {
    // An option of the other command is known: naming the command it goes with says more than
    // "unknown" does.
    const GenCommandName other = command == kList ? kGenerate : kList;
    const GenOption* elsewhere = nullptr;
    int begun = 0;
    for (const GenOption& o : kOptions) {
      if (o.command != other) continue;
      if (o.name == name) {
        elsewhere = &o;
        begun = 1;
        break;
      }
      if (!name.empty() && o.name.starts_with(name)) {
        elsewhere = &o;
        ++begun;
      }
    }
    if (begun == 1) throw BadUsage(ElsewhereMessage("--" + std::string(elsewhere->name), command));
    throw BadUsage("option inconnue : --" + std::string(name));
  }
  std::string names;
  for (const GenOption* o : candidates) names += (names.empty() ? "" : ", ") + ("--" + std::string(o->name));
  throw BadUsage("option ambiguë : --" + std::string(name) + " (" + names + ")");
}

const GenOption& FindShort(char name, GenCommandName command) {
  for (const GenOption& o : kOptions)
    if (Takes(o, command) && o.shortName == name) return o;
  for (const GenOption& o : kOptions)
    if (o.shortName == name) throw BadUsage(ElsewhereMessage("-" + std::string(1, name), command));
  throw BadUsage("option inconnue : -" + std::string(1, name));
}

// The options of one command, then its operands; "--" ends the options, "-" is an operand.
// A long option may be given as "--name value" or "--name=value", or by a prefix that only it
// begins; a short one as "-o value" or "-ovalue", flags grouped ("-qh"). Help and version are
// met in their turn, so a value read after its option ("--output -h") never becomes one; they
// end the parsing and leave the rest unread, as in every GNU tool.
std::optional<GenCommand::Kind> ParseOptions(const std::vector<std::string>& arguments,
                                             std::size_t first, GenCommandName command,
                                             const Handlers& handlers,
                                             std::vector<std::string>& operands) {
  bool optionsEnded = false;
  std::size_t i = first;
  // Applies one option met as `spelled`; `value` holds what was attached to it.
  const auto apply = [&](const GenOption& option, const std::string& spelled,
                         std::optional<std::string> value) -> std::optional<GenCommand::Kind> {
    if (option.name == "help") return GenCommand::Kind::Help;
    if (option.name == "version") return GenCommand::Kind::Version;
    if (option.kind == kFlag) {
      if (value) throw BadUsage("l'option " + spelled + " ne prend pas de valeur");
      value.emplace();
    } else if (!value) {
      if (i + 1 >= arguments.size()) throw BadUsage("l'option " + spelled + " demande une valeur");
      value = arguments[++i];
    }
    if (option.kind == kFile && value->empty())
      throw BadUsage("l'option " + spelled + " demande un nom de fichier (« - » pour " +
                     (option.name == "output" ? "la sortie" : "l'entrée") + " standard)");
    const auto handler = handlers.find(option.name);
    if (handler == handlers.end())
      throw std::logic_error("option sans effet : --" + std::string(option.name));
    handler->second(*value);
    return std::nullopt;
  };
  for (; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || argument == kStandardStream || argument.empty() || argument[0] != '-') {
      operands.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    std::optional<GenCommand::Kind> stop;
    if (argument.starts_with("--")) {
      std::string_view name = std::string_view(argument).substr(2);
      std::optional<std::string> value;
      if (const auto equals = name.find('='); equals != std::string_view::npos) {
        value = std::string(name.substr(equals + 1));
        name = name.substr(0, equals);
      }
      const GenOption& option = FindLong(name, command);
      stop = apply(option, "--" + std::string(option.name), std::move(value));
    } else {
      for (std::size_t at = 1; at < argument.size() && !stop; ++at) {
        const GenOption& option = FindShort(argument[at], command);
        std::optional<std::string> value;
        if (option.kind != kFlag && at + 1 < argument.size()) {
          value = argument.substr(at + 1);
          at = argument.size();
        }
        stop = apply(option, "-" + std::string(1, option.shortName), std::move(value));
      }
    }
    if (stop) return stop;
  }
  return std::nullopt;
}

// The text of an argument, which is UTF-8. Bytes that are not would come out as U+FFFD: a
// placeholder or a filter would then match the wrong text. Paths are not texts: they go to the
// file system as they were typed, whatever their bytes, as they do for find or cp.
std::string Text(const std::string& utf8, std::string_view option) {
  if (!IsValidUtf8(utf8))
    throw BadUsage("la valeur de --" + std::string(option) + " (" + ValidUtf8(utf8) +
                   ") n'est pas du texte UTF-8");
  return utf8;
}

ValueProtection ParseProtection(const std::string& value) {
  if (value == "none") return ValueProtection::None;
  if (value == "batch") return ValueProtection::Batch;
  if (value == "sh") return ValueProtection::Shell;
  throw BadUsage("protection inconnue : " + value + " (none, batch ou sh)");
}

std::optional<TextEncoding> ParseEncoding(const std::string& value) {
  // Encoding names are spelled many ways (iconv, the shell's locales): UTF-8, utf8, CP1252...
  std::string name;
  for (const char c : value)
    if (c != '-' && c != '_') name += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  if (name == "auto") return std::nullopt;
  if (name == "cp1252" || name == "windows1252") return TextEncoding::Windows1252;
  if (name == "utf8") return TextEncoding::Utf8;
  throw BadUsage("codage inconnu : " + value + " (auto, cp1252 ou utf-8)");
}

OutputFormat ParseFormat(const std::string& value) {
  if (value == "plain") return OutputFormat::Plain;
  if (value == "batch") return OutputFormat::Batch;
  if (value == "workspace") return OutputFormat::Workspace;
  if (value == "utf8") return OutputFormat::Utf8;
  throw BadUsage("format inconnu : " + value + " (plain, utf8, batch ou workspace)");
}

std::int32_t ParseDepth(const std::string& value) {
  std::int32_t depth = -1;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), depth);
  if (error != std::errc{} || end != value.data() + value.size() || depth < 0 || depth > 100)
    throw BadUsage("profondeur incorrecte : " + value + " (un nombre entier de 0 à 100)");
  return depth;
}

// Each returns Help or Version when one of those was asked for, else fills its request.
std::optional<GenCommand::Kind> ParseGenerate(const std::vector<std::string>& arguments,
                                              GenRequest& r) {
  bool baseGiven = false;
  const auto text = [](std::optional<std::string>& field, std::string_view name) {
    return [&field, name](const std::string& v) { field = Text(v, name); };
  };
  const auto path = [](std::optional<std::string>& field) {
    return [&field](const std::string& v) { field = v; };
  };
  const auto flag = [](bool& field) { return [&field](const std::string&) { field = true; }; };
  const Handlers handlers = {
      {"base", [&](const std::string& v) { r.baseFile = v; baseGiven = true; }},
      {"placeholder", text(r.placeholder, "placeholder")},
      {"folder", path(r.folder)},
      {"filter", text(r.filter, "filter")},
      {"list", path(r.listFile)},
      {"sort", flag(r.sort)},
      {"append", path(r.appendFile)},
      {"format", [&](const std::string& v) { r.format = ParseFormat(v); }},
      {"lf", flag(r.lf)},
      {"encoding", [&](const std::string& v) { r.encoding = ParseEncoding(v); }},
      {"output", [&](const std::string& v) { r.outputFile = v; }},
      {"quiet", flag(r.quiet)},
      {"dry-run", flag(r.dryRun)},
      {"protect", [&](const std::string& v) { r.protection = ParseProtection(v); }},
      {"derived", flag(r.derived)},
      {"lossy", flag(r.lossy)},
  };
  std::vector<std::string> operands;
  if (const auto stop = ParseOptions(arguments, 0, kGenerate, handlers, operands)) return stop;
  if (!operands.empty()) throw BadUsage("argument inattendu : " + operands.front());
  if (!baseGiven) throw BadUsage("l'option --base (le script de base) est obligatoire");
  if (r.folder && r.listFile)
    throw BadUsage("--folder et --list s'excluent : les valeurs viennent d'un dossier ou d'une liste");
  if (!r.folder && !r.listFile)
    throw BadUsage("les valeurs viennent de --folder DOSSIER ou de --list FICHIER : l'une des deux "
                   "options est obligatoire");
  if (r.filter && r.listFile) throw BadUsage("--filter ne s'emploie qu'avec --folder");
  // The batch and workspace formats end their lines with CR LF, as their readers expect.
  if (r.lf && r.format != OutputFormat::Plain && r.format != OutputFormat::Utf8)
    throw BadUsage("--lf ne s'emploie qu'avec --format plain ou utf8");
  int fromInput = 0;
  for (const std::string* file : {&r.baseFile, r.listFile ? &*r.listFile : nullptr,
                                  r.appendFile ? &*r.appendFile : nullptr})
    if (file != nullptr && (*file == kStandardStream || *file == "/dev/stdin")) ++fromInput;
  if (fromInput > 1)
    throw BadUsage("une seule des options --base, --list et --append peut lire l'entrée standard "
                   "(- ou /dev/stdin)");
  return std::nullopt;
}

std::optional<GenCommand::Kind> ParseList(const std::vector<std::string>& arguments,
                                          ListRequest& r) {
  ListExtractionSettings& s = r.settings;
  bool folders = false;
  bool files = false;
  bool depthGiven = false;
  bool noPath = false;
  bool noExtension = false;
  const auto flag = [](bool& field) { return [&field](const std::string&) { field = true; }; };
  const Handlers handlers = {
      {"folders", flag(folders)},
      {"files", flag(files)},
      {"depth", [&](const std::string& v) { s.depth = ParseDepth(v); depthGiven = true; }},
      {"all", flag(s.allLevels)},
      {"folder-filter", [&](const std::string& v) { s.folderFilter = Text(v, "folder-filter"); }},
      {"file-filter", [&](const std::string& v) { s.fileFilter = Text(v, "file-filter"); }},
      {"no-path", flag(noPath)},
      {"no-extension", flag(noExtension)},
      {"output", [&](const std::string& v) { r.outputFile = v; }},
      {"format",
       [&](const std::string& v) {
         r.format = ParseFormat(v);
         if (r.format != OutputFormat::Plain && r.format != OutputFormat::Utf8)
           throw BadUsage("format inconnu pour list : " + v + " (plain ou utf8)");
       }},
      {"lossy", flag(r.lossy)},
      {"quiet", flag(r.quiet)},
  };
  std::vector<std::string> operands;
  if (const auto stop = ParseOptions(arguments, 1, kList, handlers, operands)) return stop;
  if (operands.empty()) throw BadUsage("list demande le dossier à analyser");
  if (operands.size() > 1) throw BadUsage("argument inattendu : " + operands[1]);
  if (operands.front() == kStandardStream) throw BadUsage("list demande un dossier, pas -");
  if (folders && files) throw BadUsage("--folders et --files s'excluent");
  if (depthGiven && s.allLevels) throw BadUsage("--depth et --all s'excluent");
  if (folders && noExtension) throw BadUsage("--no-extension ne s'emploie qu'avec --files");
  s.folder = operands.front();
  s.includeSubFolders = true;
  s.outputMode = folders ? OutputMode::FoldersOnly : OutputMode::FilesOnly;
  // For folders, the form without the path is the dialog's "Extraire le dernier dossier".
  s.extractLastFolder = folders && noPath;
  s.withoutPath = !folders && noPath;
  s.withoutExtension = !folders && noExtension;
  return std::nullopt;
}

}  // namespace

std::span<const GenOption> GenOptionTable() { return kOptions; }

GenCommand ParseGenCommand(const std::vector<std::string>& arguments) {
  GenCommand command;
  try {
    std::optional<GenCommand::Kind> stop;
    if (!arguments.empty() && arguments.front() == "list") {
      command.kind = GenCommand::Kind::List;
      stop = ParseList(arguments, command.list);
    } else {
      command.kind = GenCommand::Kind::Generate;
      stop = ParseGenerate(arguments, command.generate);
    }
    if (stop) command.kind = *stop;
  } catch (const BadUsage& bad) {
    command.kind = GenCommand::Kind::BadUsage;
    command.usageError = bad.message;
  }
  return command;
}

}  // namespace quillarde
