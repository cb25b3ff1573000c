#include "documents/Recovery.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <utility>

namespace quillarde {

namespace {

constexpr std::string_view kMagic = "Quillarde snapshot 1\n";
constexpr std::string_view kEnd = "end\n";

constexpr std::array<DocumentTab, 3> kTabs = {DocumentTab::FinalScript, DocumentTab::BaseScript,
                                              DocumentTab::ValueList};

std::string_view TabKey(DocumentTab tab) {
  switch (tab) {
    case DocumentTab::FinalScript:
      return "final";
    case DocumentTab::BaseScript:
      return "base";
    case DocumentTab::ValueList:
      break;
  }
  return "values";
}

std::optional<DocumentTab> TabOfKey(std::string_view key) {
  for (DocumentTab tab : kTabs)
    if (TabKey(tab) == key) return tab;
  return std::nullopt;
}

// "<name> <length>\n<bytes>\n": lengths, not separators, so any byte may be inside.
void AppendField(std::string& out, std::string_view name, std::string_view bytes) {
  out += name;
  out += ' ';
  out += std::to_string(bytes.size());
  out += '\n';
  out += bytes;
  out += '\n';
}

std::optional<std::string_view> ReadField(std::string_view& in, std::string_view name) {
  if (!in.starts_with(name) || in.size() <= name.size() || in[name.size()] != ' ')
    return std::nullopt;
  in.remove_prefix(name.size() + 1);
  const std::size_t eol = in.find('\n');
  if (eol == std::string_view::npos || eol == 0 || eol > 20) return std::nullopt;
  std::size_t length = 0;
  for (char c : in.substr(0, eol)) {
    if (c < '0' || c > '9') return std::nullopt;
    length = length * 10 + static_cast<std::size_t>(c - '0');
  }
  in.remove_prefix(eol + 1);
  if (in.size() < length + 1 || in[length] != '\n') return std::nullopt;
  const std::string_view bytes = in.substr(0, length);
  in.remove_prefix(length + 1);
  return bytes;
}

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), std::min<std::size_t>(bytes.size(), 1 << 20));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

std::optional<std::string> ReadWhole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  std::string bytes;
  char buffer[1 << 16];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

std::string_view FormatKey(DocumentFormat format) {
  switch (format) {
    case DocumentFormat::Batch:
      return "batch";
    case DocumentFormat::Workspace:
      return "workspace";
    case DocumentFormat::Utf8:
      return "utf8";
    case DocumentFormat::Utf8Marked:
      return "utf8-mark";
    case DocumentFormat::Plain:
      break;
  }
  return "plain";
}

std::optional<DocumentFormat> FormatOfKey(std::string_view key) {
  for (DocumentFormat format : {DocumentFormat::Plain, DocumentFormat::Batch,
                                DocumentFormat::Workspace, DocumentFormat::Utf8,
                                DocumentFormat::Utf8Marked})
    if (FormatKey(format) == key) return format;
  return std::nullopt;
}

}  // namespace

namespace {

// A snapshot's bytes up to its text, which follows, then kTail: the text is written from where
// it is, not copied once more.
std::string SnapshotHead(const Snapshot& snapshot) {
  std::string out(kMagic);
  AppendField(out, "tab", TabKey(snapshot.tab));
  AppendField(out, "file", snapshot.fileName);
  AppendField(out, "format", FormatKey(snapshot.format));
  out += "text ";
  out += std::to_string(snapshot.text.size());
  out += '\n';
  return out;
}
constexpr std::string_view kTail = "\nend\n";

}  // namespace

std::string SnapshotBytes(const Snapshot& snapshot) {
  std::string out = SnapshotHead(snapshot);
  out.reserve(out.size() + snapshot.text.size() + kTail.size());
  out += snapshot.text;
  out += kTail;
  return out;
}

std::optional<Snapshot> ParseSnapshot(std::string_view bytes) {
  if (!bytes.starts_with(kMagic)) return std::nullopt;
  bytes.remove_prefix(kMagic.size());
  const auto tab = ReadField(bytes, "tab");
  if (!tab) return std::nullopt;
  const auto tabValue = TabOfKey(*tab);
  const auto file = tabValue ? ReadField(bytes, "file") : std::nullopt;
  const auto formatKey = file ? ReadField(bytes, "format") : std::nullopt;
  const auto format = formatKey ? FormatOfKey(*formatKey) : std::nullopt;
  const auto text = format ? ReadField(bytes, "text") : std::nullopt;
  if (!text || bytes != kEnd) return std::nullopt;
  return Snapshot{*tabValue, std::string(*file), std::string(*text), *format};
}

std::string DefaultRecoveryFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && state[0] == '/') return std::string(state) + "/quillarde";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return std::string(home) + "/.local/state/quillarde";
  return {};
}

RecoveryFolder::RecoveryFolder(std::string folder) : folder_(std::move(folder)) {}

RecoveryFolder::~RecoveryFolder() {
  if (lock_ >= 0) ::close(lock_);
}

bool RecoveryFolder::Open() {
  if (folder_.empty()) return false;
  // Each missing parent too (~/.local/state may not exist yet), for the owner alone.
  for (std::size_t at = 1; at != std::string::npos;) {
    at = folder_.find('/', at + 1);
    const std::string part = folder_.substr(0, at);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  const int fd = ::open((folder_ + "/lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  lock_ = fd;
  for (DocumentTab tab : kTabs) ::unlink((PathOf(tab) + ".part").c_str());
  // What a run before this one left: a crash, or a quit with texts unsaved. Put aside, it stays
  // until taken back or until a later run leaves snapshots of its own.
  for (DocumentTab tab : kTabs) {
    const std::string path = PathOf(tab);
    if (::access(path.c_str(), F_OK) == 0) ::rename(path.c_str(), EarlierPathOf(tab).c_str());
  }
  return true;
}

std::vector<Snapshot> RecoveryFolder::Earlier() const {
  std::vector<Snapshot> snapshots;
  if (!Held()) return snapshots;
  for (DocumentTab tab : kTabs)
    if (const auto bytes = ReadWhole(EarlierPathOf(tab)))
      if (auto snapshot = ParseSnapshot(*bytes); snapshot && snapshot->tab == tab)
        snapshots.push_back(std::move(*snapshot));
  return snapshots;
}

void RecoveryFolder::ForgetEarlier() {
  if (!Held()) return;
  for (DocumentTab tab : kTabs) ::unlink(EarlierPathOf(tab).c_str());
}

bool RecoveryFolder::Write(const Snapshot& snapshot) {
  if (!Held()) return false;
  const std::string path = PathOf(snapshot.tab);
  // A named temporary beside the snapshot, renamed over it once complete and on the disk: a
  // crash part way leaves the previous snapshot as it was.
  const std::string part = path + ".part";
  const int fd = ::open(part.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool written = WriteAll(fd, SnapshotHead(snapshot)) && WriteAll(fd, snapshot.text) &&
                       WriteAll(fd, kTail) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (!written || !closed || ::rename(part.c_str(), path.c_str()) != 0) {
    ::unlink(part.c_str());
    return false;
  }
  if (const int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

void RecoveryFolder::Remove(DocumentTab tab) {
  if (Held()) ::unlink(PathOf(tab).c_str());
}

std::string RecoveryFolder::PathOf(DocumentTab tab) const {
  return folder_ + '/' + std::string(TabKey(tab)) + ".snapshot";
}

std::string RecoveryFolder::EarlierPathOf(DocumentTab tab) const {
  return folder_ + "/earlier-" + std::string(TabKey(tab)) + ".snapshot";
}

SnapshotWriter::SnapshotWriter(RecoveryFolder& folder, std::function<void(DocumentTab, bool)> written)
    : folder_(folder), written_(std::move(written)), thread_([this] { Run(); }) {}

SnapshotWriter::~SnapshotWriter() {
  {
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

void SnapshotWriter::Write(Snapshot snapshot) { Ask(Request{false, std::move(snapshot)}); }

void SnapshotWriter::Remove(DocumentTab tab) {
  Ask(Request{true, Snapshot{tab, {}, {}, DocumentFormat::Plain}});
}

void SnapshotWriter::Ask(Request request) {
  std::optional<Request> replaced;  // a text given way to is freed out of the lock
  {
    const std::lock_guard lock(mutex_);
    auto& slot = pending_[static_cast<std::size_t>(request.snapshot.tab)];
    replaced = std::move(slot);
    slot = std::move(request);
  }
  wake_.notify_one();
}

void SnapshotWriter::Finish() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] {
    return !busy_ && std::none_of(pending_.begin(), pending_.end(),
                                  [](const std::optional<Request>& r) { return r.has_value(); });
  });
}

void SnapshotWriter::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    const auto next = std::find_if(pending_.begin(), pending_.end(),
                                   [](const std::optional<Request>& r) { return r.has_value(); });
    if (next == pending_.end()) {
      busy_ = false;
      done_.notify_all();
      if (stopping_) return;
      wake_.wait(lock);
      continue;
    }
    busy_ = true;
    std::optional<Request> request = std::move(*next);
    next->reset();
    lock.unlock();
    const DocumentTab tab = request->snapshot.tab;
    if (request->remove) {
      folder_.Remove(tab);
    } else {
      const bool written = folder_.Write(request->snapshot);
      if (written_) written_(tab, written);
    }
    request.reset();
    lock.lock();
  }
}

}  // namespace quillarde
