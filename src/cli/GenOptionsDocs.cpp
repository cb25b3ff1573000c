// The help, the version text, the manual page and the shell completion of quillarde-gen, all
// made from its option table, so that none of them can name an option the parser does not know.

#include <string>
#include <string_view>
#include <vector>

#include "cli/GenOptions.h"

namespace quillarde {

namespace {

constexpr std::string_view kProgram = "quillarde-gen";

constexpr std::string_view kDescription =
    "Écrit un script final : une copie du script de base par valeur, chaque occurrence de la "
    "valeur à remplacer (sans tenir compte de la casse) remplacée par la valeur, comme la "
    "commande « Générer un script final » de Quillarde. La commande list fait la liste de valeurs "
    "que construit « Faire une liste... ».";

struct Section {
  GenCommandName command;
  std::string_view title;
};
constexpr Section kSections[] = {
    {GenCommandName::Generate, "Génération"},
    {GenCommandName::List, "Liste (comme «\u00A0Faire une liste...\u00A0»)"},
    {GenCommandName::Both, "Pour les deux"},
};

// The paragraphs after the options, in the help and in the manual page.
constexpr std::string_view kNotes[] = {
    "Une option longue peut être abrégée tant que l'abréviation n'en désigne qu'une (--sor pour "
    "--sort) ; « -- » termine les options.",
    "« - » désigne l'entrée standard (une seule fois) ou la sortie standard. Un fichier lu peut "
    "être un tube ou un périphérique (/dev/stdin, <(...)) ; un tube ou un terminal est écrit "
    "directement, un fichier ordinaire est remplacé d'un coup, comme l'enregistre la fenêtre.",
    "Le fichier écrit garde son propriétaire, son groupe et ses droits ; un fichier en lecture "
    "seule est refusé, comme par « > ». Un fichier à plusieurs liens physiques, d'un autre "
    "propriétaire ou d'un groupe dont on n'est pas membre, ou dans un dossier où l'on ne peut pas "
    "écrire est réécrit sur place, comme par « > ». Interrompu (SIGTERM, SIGINT, SIGHUP) ou arrêté "
    "par une limite de taille, l'enregistrement ne laisse aucun fichier temporaire ; un fichier "
    "remplacé d'un coup reste entier, un fichier réécrit sur place reste incomplet.",
    "Les chemins de la liste commencent par le dossier tel qu'il est tapé (list ./D donne "
    "./D/...) ; un dossier tapé . ou .. donne le nom du dossier qu'il désigne.",
    "Les scripts et les listes sont écrits en Windows-1252 (ou selon --format) avec des fins de "
    "ligne CR LF, octet pour octet comme les enregistre la fenêtre ; un caractère que la page de "
    "codes n'a pas fait refuser l'écriture, sauf avec --lossy.",
};

struct ExitStatus {
  int status;
  std::string_view meaning;
};
constexpr ExitStatus kExitStatuses[] = {
    {0, "réussite"},
    {1, "vérification refusée ou erreur de fichier"},
    {2, "mauvaise utilisation"},
};

std::string Usage() {
  return "Utilisation : quillarde-gen --base FICHIER --placeholder TEXTE\n"
         "               (--folder DOSSIER [--filter NOMS] | --list FICHIER) [OPTION]...\n"
         "   ou : quillarde-gen list DOSSIER [OPTION]...\n";
}

// Characters, not bytes: the texts are UTF-8.
std::size_t Width(std::string_view utf8) {
  std::size_t n = 0;
  for (const char c : utf8)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  return n;
}

constexpr std::string_view kNoBreakSpace = "\u00A0";

// The words of a text; French punctuation stays with its word, as behind a no-break space
// ("« Fermer »", "rien ;"). Inside guillemets the space becomes a no-break space, as French
// typography writes it ("(« - »)", "« > ».").
std::vector<std::string> Words(std::string_view text) {
  std::vector<std::string> words;
  bool afterGuillemet = false;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string word(text.substr(0, blank));
    text = blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1);
    if (word.empty()) continue;
    const bool beforeGuillemet = word.starts_with("»");
    const bool gluesBack = word == ";" || word == ":" || word == "!" || word == "?";
    if (!words.empty() && (afterGuillemet || beforeGuillemet))
      words.back() += std::string(kNoBreakSpace) + word;
    else if (!words.empty() && gluesBack)
      words.back() += " " + word;
    else
      words.push_back(word);
    afterGuillemet = word.ends_with("«");
  }
  return words;
}

// `text` broken at blanks into lines of at most `width` characters, each after `indent`.
std::string Wrap(std::string_view text, std::size_t indent, std::size_t width,
                 std::size_t firstColumn) {
  std::string out;
  std::size_t column = firstColumn;
  bool lineStarted = false;
  for (const std::string& word : Words(text)) {
    if (lineStarted && column + 1 + Width(word) > width) {
      out += "\n" + std::string(indent, ' ');
      column = indent;
      lineStarted = false;
    }
    if (lineStarted) {
      out += ' ';
      ++column;
    }
    out += word;
    column += Width(word);
    lineStarted = true;
  }
  return out + "\n";
}

std::string HelpLabel(const GenOption& o) {
  std::string label = o.shortName != 0 ? std::string("  -") + o.shortName + ", --" : "      --";
  label += o.name;
  if (o.kind != GenValueKind::None) label += " " + std::string(o.valueName);
  return label;
}

// Troff text: backslashes and hyphens escaped, French punctuation held to its word, no line
// taken for a request.
std::string Roff(std::string_view text) {
  std::string out;
  for (const std::string& word : Words(text)) {
    if (!out.empty()) out += ' ';
    for (std::size_t i = 0; i < word.size(); ++i) {
      const char c = word[i];
      if (c == '\\') {
        out += "\\e";
      } else if (c == '-') {
        out += "\\-";
      } else if (c == ' ' || std::string_view(word).substr(i).starts_with(kNoBreakSpace)) {
        out += "\\ ";  // fixed: justification does not stretch it
        if (c != ' ') i += kNoBreakSpace.size() - 1;
      } else {
        out += c;
      }
    }
  }
  if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
  return out;
}

}  // namespace

std::string GenHelpText() {
  constexpr std::size_t kWidth = 79;
  constexpr std::size_t kColumn = 32;
  std::string help = Usage() + "\n" + Wrap(kDescription, 0, kWidth, 0);
  for (const Section& section : kSections) {
    help += "\n" + std::string(section.title) + " :\n";
    for (const GenOption& o : GenOptionTable()) {
      if (o.command != section.command) continue;
      std::string label = HelpLabel(o);
      if (Width(label) + 2 > kColumn)
        label += "\n" + std::string(kColumn, ' ');
      else
        label += std::string(kColumn - Width(label), ' ');
      help += label + Wrap(o.help, kColumn, kWidth, kColumn);
    }
  }
  help += "\n";
  for (const std::string_view note : kNotes) help += Wrap(note, 0, kWidth, 0);
  std::string statuses = "Code de sortie :";
  for (const ExitStatus& e : kExitStatuses)
    statuses += " " + std::to_string(e.status) + " " + std::string(e.meaning) +
                (&e == &kExitStatuses[std::size(kExitStatuses) - 1] ? "." : ",");
  return help + "\n" + Wrap(statuses, 0, kWidth, 0);
}

std::string GenVersionText(std::string_view version) {
  return std::string(kProgram) + " (Quillarde) " + std::string(version) +
         "\n"
         "Copyright © 2026 l'équipe Quillarde.\n"
         "Licence GPLv3+ : GNU GPL version 3 ou ultérieure <https://gnu.org/licenses/gpl.html>.\n"
         "Ceci est un logiciel libre : vous êtes libre de le modifier et de le redistribuer.\n"
         "Il n'y a AUCUNE GARANTIE, dans les limites permises par la loi.\n";
}

std::string GenManualPage(std::string_view version, std::string_view date) {
  std::string page = ".TH QUILLARDE\\-GEN 1 \"" + std::string(date) + "\" \"Quillarde " +
                     std::string(version) + "\" \"Commandes de l'utilisateur\"\n";
  page +=
      ".SH NOM\n"
      "quillarde\\-gen \\- écrit un script répétitif à partir d'un script de base\n"
      ".SH SYNOPSIS\n"
      ".B quillarde\\-gen\n"
      "\\fB\\-\\-base\\fR \\fIFICHIER\\fR \\fB\\-\\-placeholder\\fR \\fITEXTE\\fR "
      "(\\fB\\-\\-folder\\fR \\fIDOSSIER\\fR [\\fB\\-\\-filter\\fR \\fINOMS\\fR] | "
      "\\fB\\-\\-list\\fR \\fIFICHIER\\fR) [\\fIOPTION\\fR]...\n"
      ".br\n"
      ".B quillarde\\-gen list\n"
      "\\fIDOSSIER\\fR [\\fIOPTION\\fR]...\n"
      ".SH DESCRIPTION\n" +
      Roff(kDescription) + "\n.SH OPTIONS\n";
  for (const Section& section : kSections) {
    page += ".SS \"" + Roff(section.title) + "\"\n";
    for (const GenOption& o : GenOptionTable()) {
      if (o.command != section.command) continue;
      page += ".TP\n";
      if (o.shortName != 0) page += "\\fB\\-" + std::string(1, o.shortName) + "\\fR, ";
      page += "\\fB\\-\\-" + Roff(o.name) + "\\fR";
      if (o.kind != GenValueKind::None) page += " \\fI" + Roff(o.valueName) + "\\fR";
      page += "\n" + Roff(o.help) + "\n";
    }
  }
  page += ".SH NOTES\n";
  for (const std::string_view note : kNotes) page += ".PP\n" + Roff(note) + "\n";
  page += ".SH \"CODE DE SORTIE\"\n";
  for (const ExitStatus& e : kExitStatuses)
    page += ".TP\n.B " + std::to_string(e.status) + "\n" + Roff(e.meaning) + "\n";
  page +=
      ".SH EXEMPLES\n"
      "Une copie de base.bat par sous\\-dossier de /srv/projets, en batch :\n"
      ".PP\n"
      ".RS\n"
      ".nf\n"
      "quillarde\\-gen \\-\\-base base.bat \\-\\-placeholder NOMREP \\-\\-folder /srv/projets \\e\n"
      "    \\-\\-format batch \\-o final.bat\n"
      ".fi\n"
      ".RE\n"
      ".PP\n"
      "Les fichiers .txt du dossier et de ses sous\\-dossiers jusqu'au niveau 2, sans leur "
      "chemin, comme liste de valeurs :\n"
      ".PP\n"
      ".RS\n"
      ".nf\n"
      "quillarde\\-gen list /srv/projets \\-\\-depth 2 \\-\\-file\\-filter '*.txt' \\-\\-no\\-path\n"
      ".fi\n"
      ".RE\n"
      ".SH \"VOIR AUSSI\"\n"
      "Le guide de Quillarde, commande «\\ Aide\\ » du menu «\\ ?\\ » de la fenêtre (touche F1).\n";
  return page;
}

std::string GenBashCompletion() {
  struct Command {
    GenCommandName name;
    std::string_view word;
  };
  std::string script =
      "# bash completion for quillarde-gen, made from its option table\n"
      "_quillarde_gen()\n"
      "{\n"
      "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} command=generate\n"
      "    [[ ${COMP_WORDS[1]} == list && $COMP_CWORD -gt 1 ]] && command=list\n"
      "    # bash splits --name=value at the =\n"
      "    if [[ $cur == = ]]; then\n"
      "        cur=\n"
      "    elif [[ $prev == = ]]; then\n"
      "        prev=${COMP_WORDS[COMP_CWORD-2]}\n"
      "    fi\n"
      "    COMPREPLY=()\n"
      "    case $command:$prev in\n";
  for (const Command c : {Command{GenCommandName::Generate, "generate"},
                          Command{GenCommandName::List, "list"}}) {
    for (const GenValueKind kind : {GenValueKind::File, GenValueKind::Folder, GenValueKind::Text,
                                    GenValueKind::Number, GenValueKind::Choice}) {
      for (const GenOption& o : GenOptionTable()) {
        if (o.kind != kind || (o.command != c.name && o.command != GenCommandName::Both)) continue;
        script += "        " + std::string(c.word) + ":--" + std::string(o.name);
        if (o.shortName != 0) script += "|" + std::string(c.word) + ":-" + o.shortName;
        script += ")\n            ";
        switch (kind) {
          case GenValueKind::File:
            script += "compopt -o filenames 2>/dev/null\n"
                      "            COMPREPLY=($(compgen -f -- \"$cur\"))\n";
            break;
          case GenValueKind::Folder:
            script += "compopt -o filenames 2>/dev/null\n"
                      "            COMPREPLY=($(compgen -d -- \"$cur\"))\n";
            break;
          case GenValueKind::Choice:
            script += "COMPREPLY=($(compgen -W '" + std::string(o.choices) + "' -- \"$cur\"))\n";
            break;
          default:
            script += ":\n";  // a text or a number of the user's own
            break;
        }
        script += "            return ;;\n";
      }
    }
  }
  script += "    esac\n";
  for (const Command c : {Command{GenCommandName::Generate, "generate"},
                          Command{GenCommandName::List, "list"}}) {
    std::string words;
    for (const GenOption& o : GenOptionTable())
      if (o.command == c.name || o.command == GenCommandName::Both)
        words += (words.empty() ? "--" : " --") + std::string(o.name);
    script += "    local " + std::string(c.word) + "_options='" + words + "'\n";
  }
  script +=
      "    if [[ $cur == -* ]]; then\n"
      "        if [[ $command == list ]]; then\n"
      "            COMPREPLY=($(compgen -W \"$list_options\" -- \"$cur\"))\n"
      "        else\n"
      "            COMPREPLY=($(compgen -W \"$generate_options\" -- \"$cur\"))\n"
      "        fi\n"
      "    elif [[ $command == list ]]; then\n"
      "        compopt -o filenames 2>/dev/null\n"
      "        COMPREPLY=($(compgen -d -- \"$cur\"))\n"
      "    elif [[ $COMP_CWORD -eq 1 ]]; then\n"
      "        COMPREPLY=($(compgen -W 'list' -- \"$cur\"))\n"
      "    fi\n"
      "}\n"
      "complete -F _quillarde_gen quillarde-gen\n";
  return script;
}

}  // namespace quillarde
