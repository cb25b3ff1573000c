#include "cli/GenOptions.h"

#include <charconv>
#include <functional>
#include <string_view>

#include "platform/CodePage.h"

namespace quillarde {

namespace {

struct Option {
  std::string_view name;  // without the leading "--"
  bool takesValue;
  std::function<void(const std::string& value)> apply;
};

class BadUsage {
 public:
  explicit BadUsage(std::string message) : message(std::move(message)) {}
  std::string message;
};

// The options of one command, then its operands; "--" ends the options, "-" is an operand.
// Each option may be given as "--name value" or "--name=value".
std::vector<std::string> ParseOptions(const std::vector<std::string>& arguments, std::size_t first,
                                      const std::vector<Option>& options) {
  std::vector<std::string> operands;
  bool optionsEnded = false;
  for (std::size_t i = first; i < arguments.size(); ++i) {
    const std::string& argument = arguments[i];
    if (optionsEnded || argument == kStandardStream || argument.empty() || argument[0] != '-') {
      operands.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    if (argument.rfind("--", 0) != 0)
      throw BadUsage("option inconnue : " + argument);
    std::string_view name = std::string_view(argument).substr(2);
    std::optional<std::string> value;
    if (const auto equals = name.find('='); equals != std::string_view::npos) {
      value = std::string(name.substr(equals + 1));
      name = name.substr(0, equals);
    }
    const Option* option = nullptr;
    for (const auto& o : options)
      if (o.name == name) option = &o;
    if (option == nullptr) throw BadUsage("option inconnue : --" + std::string(name));
    if (option->takesValue) {
      if (!value) {
        if (i + 1 >= arguments.size())
          throw BadUsage("l'option --" + std::string(name) + " demande une valeur");
        value = arguments[++i];
      }
      option->apply(*value);
    } else {
      if (value) throw BadUsage("l'option --" + std::string(name) + " ne prend pas de valeur");
      option->apply({});
    }
  }
  return operands;
}

// The Windows-1252 text of an argument. One that does not fit would come out with "?" in
// place of its characters: a placeholder or a filter would then match the wrong text.
std::string Text(const std::string& utf8, std::string_view option) {
  std::string text = FromUtf8(utf8);
  if (ToUtf8(text) != utf8)
    throw BadUsage("la valeur de --" + std::string(option) + " (" + utf8 +
                   ") ne s'écrit pas en Windows-1252");
  return text;
}

OutputFormat ParseFormat(const std::string& value) {
  if (value == "plain") return OutputFormat::Plain;
  if (value == "batch") return OutputFormat::Batch;
  if (value == "workspace") return OutputFormat::Workspace;
  throw BadUsage("format inconnu : " + value + " (plain, batch ou workspace)");
}

std::int32_t ParseDepth(const std::string& value) {
  std::int32_t depth = -1;
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), depth);
  if (error != std::errc{} || end != value.data() + value.size() || depth < 0 || depth > 100)
    throw BadUsage("profondeur incorrecte : " + value + " (un nombre entier de 0 à 100)");
  return depth;
}

GenRequest ParseGenerate(const std::vector<std::string>& arguments) {
  GenRequest r;
  bool baseGiven = false;
  const auto text = [](std::optional<std::string>& field, std::string_view name) {
    return [&field, name](const std::string& v) { field = Text(v, name); };
  };
  const auto flag = [](bool& field) { return [&field](const std::string&) { field = true; }; };
  const std::vector<Option> options = {
      {"base", true, [&](const std::string& v) { r.baseFile = Text(v, "base"); baseGiven = true; }},
      {"placeholder", true, text(r.placeholder, "placeholder")},
      {"folder", true, text(r.folder, "folder")},
      {"filter", true, text(r.filter, "filter")},
      {"list", true, text(r.listFile, "list")},
      {"sort", false, flag(r.sort)},
      {"append", true, text(r.appendFile, "append")},
      {"format", true, [&](const std::string& v) { r.format = ParseFormat(v); }},
      {"output", true, [&](const std::string& v) { r.outputFile = Text(v, "output"); }},
      {"quiet", false, flag(r.quiet)},
      {"dry-run", false, flag(r.dryRun)},
      {"lossy", false, flag(r.lossy)},
  };
  const auto operands = ParseOptions(arguments, 0, options);
  if (!operands.empty()) throw BadUsage("argument inattendu : " + operands.front());
  if (!baseGiven) throw BadUsage("l'option --base (le script de base) est obligatoire");
  if (r.folder && r.listFile)
    throw BadUsage("--folder et --list s'excluent : les valeurs viennent d'un dossier ou d'une liste");
  if (r.filter && r.listFile) throw BadUsage("--filter ne s'emploie qu'avec --folder");
  int fromInput = 0;
  for (const std::string* file : {&r.baseFile, r.listFile ? &*r.listFile : nullptr,
                                  r.appendFile ? &*r.appendFile : nullptr})
    if (file != nullptr && *file == kStandardStream) ++fromInput;
  if (fromInput > 1)
    throw BadUsage("une seule des options --base, --list et --append peut lire l'entrée standard");
  return r;
}

ListRequest ParseList(const std::vector<std::string>& arguments) {
  ListRequest r;
  ListExtractionSettings& s = r.settings;
  bool folders = false;
  bool files = false;
  bool depthGiven = false;
  bool noPath = false;
  bool noExtension = false;
  const auto flag = [](bool& field) { return [&field](const std::string&) { field = true; }; };
  const std::vector<Option> options = {
      {"folders", false, flag(folders)},
      {"files", false, flag(files)},
      {"depth", true, [&](const std::string& v) { s.depth = ParseDepth(v); depthGiven = true; }},
      {"all", false, flag(s.allLevels)},
      {"folder-filter", true, [&](const std::string& v) { s.folderFilter = Text(v, "folder-filter"); }},
      {"file-filter", true, [&](const std::string& v) { s.fileFilter = Text(v, "file-filter"); }},
      {"no-path", false, flag(noPath)},
      {"no-extension", false, flag(noExtension)},
      {"output", true, [&](const std::string& v) { r.outputFile = Text(v, "output"); }},
      {"quiet", false, flag(r.quiet)},
  };
  const auto operands = ParseOptions(arguments, 1, options);
  if (operands.empty()) throw BadUsage("list demande le dossier à analyser");
  if (operands.size() > 1) throw BadUsage("argument inattendu : " + operands[1]);
  if (operands.front() == kStandardStream) throw BadUsage("list demande un dossier, pas -");
  if (folders && files) throw BadUsage("--folders et --files s'excluent");
  if (depthGiven && s.allLevels) throw BadUsage("--depth et --all s'excluent");
  if (folders && noExtension) throw BadUsage("--no-extension ne s'emploie qu'avec --files");
  if (ToUtf8(FromUtf8(operands.front())) != operands.front())
    throw BadUsage("le dossier " + operands.front() + " ne s'écrit pas en Windows-1252");
  s.folder = FromUtf8(operands.front());
  s.includeSubFolders = true;
  s.outputMode = folders ? OutputMode::FoldersOnly : OutputMode::FilesOnly;
  // For folders, the form without the path is the dialog's "Extraire le dernier dossier".
  s.extractLastFolder = folders && noPath;
  s.withoutPath = !folders && noPath;
  s.withoutExtension = !folders && noExtension;
  return r;
}

}  // namespace

GenCommand ParseGenCommand(const std::vector<std::string>& arguments) {
  GenCommand command;
  // Help and version win over everything else, as in every GNU tool.
  for (const auto& a : arguments) {
    if (a == "--") break;
    if (a == "--help" || a == "-h") {
      command.kind = GenCommand::Kind::Help;
      return command;
    }
    if (a == "--version" || a == "-v") {
      command.kind = GenCommand::Kind::Version;
      return command;
    }
  }
  try {
    if (!arguments.empty() && arguments.front() == "list") {
      command.kind = GenCommand::Kind::List;
      command.list = ParseList(arguments);
    } else {
      command.kind = GenCommand::Kind::Generate;
      command.generate = ParseGenerate(arguments);
    }
  } catch (const BadUsage& bad) {
    command.kind = GenCommand::Kind::BadUsage;
    command.usageError = bad.message;
  }
  return command;
}

std::string GenHelpText() {
  return R"(Utilisation : quillarde-gen --base FICHIER --placeholder TEXTE (--folder DOSSIER [--filter NOMS] | --list FICHIER) [OPTION]...
   ou : quillarde-gen list DOSSIER [OPTION]...

Écrit un script final : une copie du script de base par valeur, chaque occurrence de la valeur
à remplacer (sans tenir compte de la casse) remplacée par la valeur, comme la commande
« Générer un script final » de Quillarde.

Génération :
  --base FICHIER         le script de base (.bat lu en page de codes DOS, .wor sans ses
                         lignes d'en-tête « ! », tout autre nom en texte Windows-1252)
  --placeholder TEXTE    la valeur à remplacer (4 caractères au moins)
  --folder DOSSIER       les valeurs sont les noms des sous-dossiers du dossier, triés
  --filter NOMS          seulement les sous-dossiers qui contiennent un fichier de ce nom,
                         une fois par fichier (jokers * et ?, noms séparés par ;)
  --list FICHIER         les valeurs sont les lignes de la liste de valeurs (texte brut)
  --sort                 trie les valeurs de la liste, comme le tri à l'exécution
  --append FICHIER       part de ce script final et ajoute les copies après lui
  --format FORMAT        plain (texte, par défaut), batch (page de codes DOS) ou workspace
  --output FICHIER       écrit le script final dans ce fichier (par défaut la sortie standard)
  --lossy                écrit en batch même les caractères que la page de codes DOS change
  --dry-run              n'écrit rien ; affiche chaque valeur et le nombre de remplacements
                         de sa copie
  --quiet                n'affiche pas le compte rendu sur la sortie d'erreur

Liste (comme « Faire une liste... ») :
  --files                les fichiers trouvés (par défaut)
  --folders              les dossiers trouvés
  --depth N              profondeur de 0 (par défaut) à 100
  --all                  tous les niveaux (100)
  --folder-filter MASQUES  filtre(s) de dossier, séparés par ; (par défaut *)
  --file-filter NOMS     filtre(s) de fichier, séparés par ; (par défaut *.*)
  --no-path              sans le chemin (pour les dossiers : le dernier dossier seul)
  --no-extension         sans l'extension (fichiers seulement)
  --output FICHIER       écrit la liste dans ce fichier (par défaut la sortie standard)
  --quiet                n'affiche pas le compte rendu sur la sortie d'erreur

  -h, --help             affiche cette aide
  -v, --version          affiche la version

« - » désigne l'entrée standard (une seule fois) ou la sortie standard.
Les scripts et les listes sont écrits en Windows-1252 avec des fins de ligne CR LF, octet pour
octet comme les enregistre la fenêtre.

Code de sortie : 0 réussite, 1 vérification refusée ou erreur de fichier, 2 mauvaise utilisation.
)";
}

}  // namespace quillarde
