#include "values/Scrute.h"

#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <iterator>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/CodePage.h"
#include "platform/WorkerThreads.h"

namespace quillarde {

namespace {

enum NodeState : int { kNew, kQueued, kRunning, kListed };

// A walk thread reads at most this many entries of one folder; the rest of a larger folder is
// read by the calling thread as its reports reach it, so that the walk keeps yielding there.
constexpr std::size_t kEntriesAhead = 4096;
// How many entries the calling thread reads at a time from such a folder.
constexpr std::size_t kEntriesAtATime = 256;
// How many entries ahead the reports ask for memory.
constexpr std::size_t kReportsAhead = 4;
// Folders read and not yet reported, at most: what the threads read ahead of a slow caller.
constexpr int kFoldersAhead = 4096;

std::vector<std::string> CutFilter(const std::string& filter) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = filter.find(';', start);
    if (end == std::string::npos) break;
    pieces.emplace_back(filter, start, end - start);
    start = end + 1;
  }
  pieces.emplace_back(filter, start);
  return pieces;
}

// The start folder less one trailing separator; a root ("\", "/", "C:\") keeps it, since
// without it the text would name another folder (or none).
std::string StartFolder(std::string folder, PathStyle style) {
  if (folder.empty() || folder.back() != style.separator) return folder;
  const std::size_t rest = folder.size() - 1;
  const bool root = rest == 0 || (style.drivePrefixes && rest == 2 && folder[1] == ':');
  if (!root) folder.pop_back();
  return folder;
}

bool IsDots(const std::string& name) { return name == "." || name == ".."; }

// Open descriptors a walk may hold for reading ahead: a quarter of the process's limit.
int HandleLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return 1024;
  return static_cast<int>(std::clamp<rlim_t>(limit.rlim_cur / 4, 4, 1024));
}

}  // namespace

// A folder of the walk. The thread that reads it writes what follows `state` before the state
// becomes listed; from then on only the calling thread touches it. The flags after the mutex
// comment are the run's, read and written under its mutex.
struct TScruteDossier::Node {
  std::atomic<int> state{kNew};
  // Under the run's mutex:
  bool counted = false;    // read by a thread and counted as ahead of the reports
  bool consumed = false;   // reached by the reports, or given up
  bool abandoned = false;  // never to be reported: its reading is not waited for
  std::shared_ptr<OpenFolder> parent;  // until this folder is opened
  std::unique_ptr<OpenFolder> start;   // the start folder, opened by the run
  DirectoryEntry entry;                // as the parent's listing gave it
  std::string path;                    // its text without a final separator
  std::int64_t depth = 0;
  // Its place in the walk: the index of each folder on its path among its parent's sub-folders.
  // Compared as a whole, the order in which the reports reach the folders.
  std::vector<std::uint32_t> place;
  // For the report of this folder: where its prepared bytes lie in its parent's.
  std::uint32_t selfBegin = 0;
  std::uint32_t selfEnd = 0;
  std::vector<DirectoryEntry> entries;
  // Per entry, where its prepared bytes end; they begin where the entry before ends.
  std::vector<std::uint32_t> preparedEnd;
  std::string prepared;
  std::vector<std::shared_ptr<Node>> children;  // the sub-folders, in listing order
  // A folder larger than a thread reads: held open with its listing where the thread stopped.
  std::shared_ptr<OpenFolder> handle;
  std::unique_ptr<DirectoryListing> rest;
};

// A folder the reports stand in, and where its path text ends.
struct TScruteDossier::Level {
  std::shared_ptr<Node> node;
  std::size_t next = 0;        // the next sub-folder to report
  std::size_t folderSize = 0;  // the folder's own text, without a final separator
  std::size_t prefix = 0;      // its text with the separator, where the names go
  std::int64_t depth = 0;
  std::string_view prepared;   // the folder's prepared bytes, kept until the end of the run
};

// What one run reads once, after OnExecute; the path text it reports from (it grows and shrinks
// as the walk goes down and back up, so a report costs no new string); and the threads reading
// ahead of the reports, in the order the reports will want the folders.
struct TScruteDossier::Run {
  std::atomic<int> handles{0};
  std::vector<std::string> pieces;
  bool sousDossier = true;
  std::int64_t depthAtStart = 0;
  char separator = '\\';
  TPrepareEvent prepare;
  bool prepareFiles = false;
  bool prepareFolders = false;
  std::string path;
  std::vector<std::string> inexactFiles;  // native names reported by this folder's file pass

  std::mutex mutex;
  std::condition_variable wake;  // for the threads: work, room ahead, or the end
  // To read, a heap whose top is the folder the reports will reach first. The first levels
  // of each place are held in the heap itself: comparing through the nodes made the threads
  // wait on memory while holding the mutex.
  static constexpr std::size_t kHeadLevels = 6;
  struct Queued {
    std::array<std::uint32_t, kHeadLevels> head{};  // each level's index + 1, then 0s
    std::size_t levels = 0;
    std::shared_ptr<Node> node;
    explicit Queued(std::shared_ptr<Node> n) : levels(n->place.size()), node(std::move(n)) {
      for (std::size_t i = 0; i < std::min(levels, kHeadLevels); ++i)
        head[i] = std::min<std::uint32_t>(node->place[i], UINT32_MAX - 1) + 1;
    }
  };
  std::vector<Queued> waiting;
  static bool Later(const Queued& a, const Queued& b) {
    if (a.head != b.head) return a.head > b.head;
    if (a.levels <= kHeadLevels && b.levels <= kHeadLevels) return false;
    return a.node->place > b.node->place;
  }
  std::deque<std::shared_ptr<Node>> urgent;  // wanted by the reports now
  std::atomic<int> ahead{0};  // folders read and not yet reached by the reports
  // Reading ahead waits, once the threads are kFoldersAhead ahead, until the reports have
  // caught up by half of it: one wake for many folders.
  std::atomic<bool> paused{false};
  int idle = 0;
  bool stopping = false;
  int handleLimit = HandleLimit();
  std::vector<Level> levels;  // the folders the reports stand in, the start folder first
  // Folders the reports are done with. The threads free them: what a thread allocated, another
  // thread frees only under that thread's allocator lock, which kept the reports waiting.
  std::vector<std::shared_ptr<Node>> spent;                 // the calling thread's
  std::vector<std::vector<std::shared_ptr<Node>>> toFree;  // under the mutex
  std::unique_ptr<WorkerThreads> threads;  // last: they end before the rest goes

  Run() = default;
  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;
  ~Run() { Stop(); }  // a report that failed: the threads end before the rest goes

  [[nodiscard]] bool Enters(const Node& folder, const DirectoryEntry& sub) const {
    return sousDossier && !sub.isLink && folder.depth + 1 <= depthAtStart;
  }

  std::shared_ptr<OpenFolder> Hold(std::unique_ptr<OpenFolder> folder) {
    if (!folder) return nullptr;
    handles.fetch_add(1, std::memory_order_relaxed);
    return {folder.release(), [this](OpenFolder* f) {
              delete f;
              handles.fetch_sub(1, std::memory_order_relaxed);
            }};
  }

  [[nodiscard]] bool MatchesAPiece(const std::string& name) const {
    return std::any_of(pieces.begin(), pieces.end(),
                       [&](const std::string& piece) { return MatchesSearchPattern(piece, name); });
  }

  // Reads up to `limit` more entries of `node`, preparing them when `ahead` (the reports do
  // it themselves for the rest); false when its listing has ended.
  bool ReadEntries(Node& node, DirectoryListing& listing, std::size_t limit,
                   const std::shared_ptr<OpenFolder>& folder, bool ahead) {
    std::string prefix = node.path;
    if (prefix.empty() || prefix.back() != separator) prefix += separator;
    std::string entryPath;
    DirectoryEntry entry;
    for (std::size_t n = 0; n < limit; ++n) {
      if (!listing.Next(entry)) return false;
      const bool subFolder = entry.isFolder && !IsDots(entry.name);
      const std::uint32_t begin = node.preparedEnd.empty() ? 0 : node.preparedEnd.back();
      if (ahead && prepare &&
          (subFolder ? prepareFolders : !entry.isFolder && prepareFiles && MatchesAPiece(entry.name))) {
        entryPath.assign(prefix).append(entry.name);
        prepare(subFolder, entryPath, node.prepared);
      }
      if (subFolder) {
        auto child = std::make_shared<Node>();
        child->entry = entry;
        child->path = prefix + entry.name;
        child->depth = node.depth + 1;
        child->selfBegin = begin;
        child->selfEnd = ahead ? static_cast<std::uint32_t>(node.prepared.size()) : begin;
        child->place.reserve(node.place.size() + 1);
        child->place = node.place;
        child->place.push_back(static_cast<std::uint32_t>(node.children.size()));
        if (Enters(node, entry)) {
          child->parent = folder;
          child->state.store(kQueued, std::memory_order_relaxed);
        }
        node.children.push_back(std::move(child));
      }
      node.preparedEnd.push_back(ahead ? static_cast<std::uint32_t>(node.prepared.size()) : begin);
      node.entries.push_back(entry);
    }
    return true;
  }

  // Queues the children of `node` from `first` on for reading ahead (under the mutex); returns
  // how many threads to wake, once the mutex is free: one per folder queued, for as many as
  // wait (waking them all for each folder read kept them fighting over the mutex).
  [[nodiscard]] int Queue(Node& node, std::size_t first) {
    int queued = 0;
    for (std::size_t i = first; i < node.children.size(); ++i)
      if (node.children[i]->state.load(std::memory_order_relaxed) == kQueued) {
        waiting.emplace_back(node.children[i]);
        std::push_heap(waiting.begin(), waiting.end(), Later);
        ++queued;
      }
    return std::min(queued, idle);
  }

  void Wake(int threads) {
    for (; threads > 0; --threads) wake.notify_one();
  }

  [[nodiscard]] bool MayReadAhead() const {
    return !waiting.empty() && !paused.load(std::memory_order_relaxed) &&
           handles.load(std::memory_order_relaxed) < handleLimit;
  }

  // A thread: reads the folder the reports want now, else the first one they will reach.
  void Work() {
    std::unique_lock lock(mutex);
    for (;;) {
      ++idle;
      wake.wait(lock, [this] { return stopping || !urgent.empty() || MayReadAhead(); });
      --idle;
      if (stopping) return;
      std::shared_ptr<Node> node;
      if (!urgent.empty()) {
        node = std::move(urgent.front());
        urgent.pop_front();
      } else {
        std::pop_heap(waiting.begin(), waiting.end(), Later);
        node = std::move(waiting.back().node);
        waiting.pop_back();
      }
      if (node->abandoned || node->state.load(std::memory_order_relaxed) != kQueued) continue;
      node->state.store(kRunning, std::memory_order_relaxed);
      if (ahead.load(std::memory_order_relaxed) >= kFoldersAhead)
        paused.store(true, std::memory_order_relaxed);
      std::vector<std::shared_ptr<Node>> garbage;
      if (!toFree.empty()) {
        garbage = std::move(toFree.back());
        toFree.pop_back();
      }
      lock.unlock();
      garbage.clear();
      Read(*node);
      lock.lock();
      int threads = 0;
      if (!node->abandoned) {
        node->counted = true;
        ahead.fetch_add(1, std::memory_order_relaxed);
        threads = Queue(*node, 0);
      }
      node->state.store(kListed, std::memory_order_release);
      lock.unlock();
      node->state.notify_all();
      Wake(threads);
      lock.lock();
    }
  }

  void Stop() {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    wake.notify_all();
    threads.reset();
  }

  // A thread's task: open the folder from its parent and read it.
  void Read(Node& node) {
    // Read into buffers this thread keeps from folder to folder; the folder then takes copies
    // of the size it needs: a few allocations per folder instead of one per doubling.
    struct Buffers {
      std::vector<DirectoryEntry> entries;
      std::vector<std::uint32_t> ends;
      std::string prepared;
    };
    thread_local Buffers buffers;
    buffers.entries.clear();
    buffers.ends.clear();
    buffers.prepared.clear();
    node.entries.swap(buffers.entries);
    node.preparedEnd.swap(buffers.ends);
    node.prepared.swap(buffers.prepared);
    try {
      std::unique_ptr<OpenFolder> own = node.start ? std::move(node.start)
                                        : node.parent ? node.parent->Open(node.entry)
                                                      : nullptr;
      node.parent.reset();
      if (const std::shared_ptr<OpenFolder> folder = Hold(std::move(own))) {
        std::unique_ptr<DirectoryListing> listing = folder->List();
        if (ReadEntries(node, *listing, kEntriesAhead, folder, true)) {
          node.handle = folder;
          node.rest = std::move(listing);
        }
        listing.reset();  // closed before the sub-folders are read
      }
    } catch (...) {
      // What was read stands; the rest of the folder lists nothing, as an unreadable one.
      node.rest.reset();
      node.handle.reset();
    }
    try {
      std::string prepared(node.prepared);
      std::vector<std::uint32_t> ends(node.preparedEnd);
      std::vector<DirectoryEntry> entries(std::make_move_iterator(node.entries.begin()),
                                          std::make_move_iterator(node.entries.end()));
      node.entries.swap(entries);
      node.preparedEnd.swap(ends);
      node.prepared.swap(prepared);
      buffers.entries.swap(entries);
      buffers.ends.swap(ends);
      buffers.prepared.swap(prepared);
    } catch (...) {
      // No room for the copies: the folder keeps the buffers themselves.
    }
  }

  // The calling thread: waits until `node` has been read, reading it first if no thread has.
  void Demand(const std::shared_ptr<Node>& node) {
    if (node->state.load(std::memory_order_acquire) != kListed) {
      std::unique_lock lock(mutex);
      const int state = node->state.load(std::memory_order_relaxed);
      if (state == kNew) {  // not to be entered when the run started: lists nothing
        node->state.store(kListed, std::memory_order_relaxed);
      } else if (state == kQueued) {
        urgent.push_back(node);
        wake.notify_one();
      }
      lock.unlock();
      for (int s; (s = node->state.load(std::memory_order_acquire)) != kListed;)
        node->state.wait(s, std::memory_order_acquire);
    }
    // `counted` was written before the folder was listed; `consumed` is this thread's alone.
    node->consumed = true;
    if (node->counted) Caught();
  }

  // The reports reached one more folder that was read ahead.
  void Caught() {
    if (ahead.fetch_sub(1, std::memory_order_relaxed) - 1 <= kFoldersAhead / 2 &&
        paused.load(std::memory_order_relaxed)) {
      {
        std::lock_guard lock(mutex);
        paused.store(false, std::memory_order_relaxed);
      }
      wake.notify_all();
    }
  }

  // The calling thread reads on in a folder larger than a thread reads; false at its end.
  bool ReadMore(Node& node) {
    if (!node.rest) return false;
    const std::size_t entries = node.entries.size();
    const std::size_t children = node.children.size();
    bool more = false;
    try {
      more = ReadEntries(node, *node.rest, kEntriesAtATime, node.handle, false);
    } catch (...) {
    }
    if (!more) {
      node.rest.reset();
      node.handle.reset();
    }
    std::unique_lock lock(mutex);
    const int threads = Queue(node, children);
    lock.unlock();
    Wake(threads);
    return node.entries.size() > entries;
  }

  void Spend(std::shared_ptr<Node> node) {
    constexpr std::size_t kBatch = 256;
    if (node.use_count() != 1) return;  // still held elsewhere: not the last to go
    if (spent.capacity() < kBatch) spent.reserve(kBatch);
    spent.push_back(std::move(node));
    if (spent.size() < kBatch) return;
    std::lock_guard lock(mutex);
    toFree.push_back(std::move(spent));
    spent = {};
  }

  // `node` and everything below it will not be reported: nothing waits for them.
  void Abandon(std::shared_ptr<Node> node) {
    // Most folders end walked through, and the folders not entered were never queued: nothing
    // for the threads to know, so no lock (taking it for every folder kept the reports waiting).
    if (!node || node->state.load(std::memory_order_relaxed) == kNew ||
        (node->consumed && std::all_of(node->children.begin(), node->children.end(),
                                       [](const std::shared_ptr<Node>& c) { return !c; }))) {
      Spend(std::move(node));
      return;
    }
    std::lock_guard lock(mutex);
    std::vector<std::shared_ptr<Node>> stack = {std::move(node)};
    while (!stack.empty()) {
      std::shared_ptr<Node> n = std::move(stack.back());
      stack.pop_back();
      if (!n) continue;
      n->abandoned = true;
      if (n->state.load(std::memory_order_acquire) != kListed) continue;  // not read: no children
      if (n->counted && !n->consumed) ahead.fetch_sub(1, std::memory_order_relaxed);
      n->consumed = true;
      for (std::shared_ptr<Node>& child : n->children) stack.push_back(std::move(child));
    }
    if (paused.load(std::memory_order_relaxed) && ahead.load(std::memory_order_relaxed) <= kFoldersAhead / 2) {
      paused.store(false, std::memory_order_relaxed);
      wake.notify_all();
    }
  }
};

TScruteDossier::TScruteDossier(FileSystem& fileSystem, PathStyle style)
    : Threads(WorkerThreads::DefaultCount()), fileSystem_(fileSystem), style_(style) {}

void TScruteDossier::Execute() {
  if (OnExecute) OnExecute(*this);
  Arret = false;
  inexact_ = {};
  prepared_ = {};
  ReleasePrepared();
  Run run;
  run.pieces = CutFilter(Filtre);
  run.sousDossier = SousDossier;
  run.depthAtStart = MaxPenetration;
  run.separator = style_.separator;
  // The start folder is opened by its bytes; the paths reported are texts, its bytes that are
  // no UTF-8 shown as U+FFFD there as in the names found, and told once as a name met.
  const std::string startFolder = StartFolder(Dossier, style_);
  run.path = ValidUtf8(startFolder);
  if (run.path != startFolder) {
    ++inexact_.count;
    inexact_.first.push_back(run.path);
  }
  run.prepare = OnPrepare;
  run.prepareFiles = static_cast<bool>(OnFichier);
  run.prepareFolders = static_cast<bool>(OnDossier);
  if (MaxPenetration >= 0) {
    auto start = std::make_shared<Node>();
    start->path = run.path;
    start->start = fileSystem_.OpenWalk(startFolder);
    if (start->start) start->state.store(kQueued, std::memory_order_relaxed);  // else nothing to list
    run.threads = std::make_unique<WorkerThreads>(Threads, [&run] { run.Work(); });
    Open(run, std::move(start), 0);
  }
  // Depth first, one level per entry of `levels`: no recursion, so the tree's depth is bounded
  // by MaxPenetration alone.
  while (!run.levels.empty()) {
    Level& level = run.levels.back();
    if (Arret || level.next == level.node->children.size()) {
      run.path.resize(level.folderSize);
      run.Abandon(std::move(level.node));  // the sub-folders a stop left
      run.levels.pop_back();
      if (run.levels.empty()) break;
      if (Yield) Yield();  // after the sub-folder just walked
      continue;
    }
    std::shared_ptr<Node> child = std::move(level.node->children[level.next++]);
    run.path.resize(level.prefix);
    run.path += child->entry.name;
    Met(child->entry, run.path);
    prepared_ = level.prepared.substr(child->selfBegin, child->selfEnd - child->selfBegin);
    if (OnDossier) OnDossier(*this, run.path);
    prepared_ = {};
    const std::int64_t depth = level.depth + 1;
    if (run.sousDossier && !Arret && !child->entry.isLink && depth <= MaxPenetration) {
      Open(run, std::move(child), depth);  // `level` may move from here on
      continue;
    }
    run.Abandon(std::move(child));
    if (Yield) Yield();
  }
  run.Stop();
  if (OnFinExecute) OnFinExecute(*this);
}

void TScruteDossier::Open(Run& run, std::shared_ptr<Node> node, std::int64_t depth) {
  run.Demand(node);
  std::string& path = run.path;
  Level level;
  level.node = std::move(node);
  level.depth = depth;
  level.folderSize = path.size();
  if (path.empty() || path.back() != style_.separator) path += style_.separator;
  level.prefix = path.size();
  if (!level.node->prepared.empty()) {
    kept_.push_back(std::move(level.node->prepared));
    level.prepared = kept_.back();
    level.node->prepared.clear();
  }

  FilePass(run, level);
  run.levels.push_back(std::move(level));
}

// The file pass goes through the folder's one reading once per piece: what is reported, in what
// order and with which yields, is as if each piece had a listing of its own.
void TScruteDossier::FilePass(Run& run, Level& level) {
  Node& node = *level.node;
  std::string& path = run.path;
  run.inexactFiles.clear();
  for (const std::string& piece : run.pieces) {
    if (Arret) break;
    if (piece.empty()) continue;  // lists nothing
    const bool everything = piece == "*" || piece == "*.*";
    for (std::size_t i = 0; !Arret; ++i) {
      if (i == node.entries.size() && !run.ReadMore(node)) break;
      // The entries were written on another core: ask for those a little ahead.
      if (i + kReportsAhead < node.entries.size()) {
        __builtin_prefetch(&node.entries[i + kReportsAhead]);
        __builtin_prefetch(level.prepared.data() +
                           std::min<std::size_t>(node.preparedEnd[i + kReportsAhead - 1], level.prepared.size()));
      }
      const DirectoryEntry& entry = node.entries[i];
      if (!everything && !MatchesSearchPattern(piece, entry.name)) continue;
      if (Yield) Yield();
      // A stop pressed during the yield counts before this entry is looked at.
      if (Arret) break;
      if (entry.isFolder || !OnFichier) continue;
      path.resize(level.prefix);
      path += entry.name;
      // A file that matches several pieces is one name met.
      if (!entry.exact && std::find(run.inexactFiles.begin(), run.inexactFiles.end(),
                                    entry.native) == run.inexactFiles.end()) {
        run.inexactFiles.push_back(entry.native);
        Met(entry, path);
      }
      const std::uint32_t begin = i == 0 ? 0 : node.preparedEnd[i - 1];
      prepared_ = level.prepared.substr(begin, node.preparedEnd[i] - begin);
      OnFichier(*this, path);
      prepared_ = {};
    }
  }
  if (Arret) {  // a stop in the file pass: the sub-folders are not looked at
    for (std::shared_ptr<Node>& child : node.children) run.Abandon(std::move(child));
    node.children.clear();
  } else {
    while (run.ReadMore(node)) {
    }
  }
  node.rest.reset();
  node.handle.reset();
  // A folder with sub-folders stays while they are walked: its entries go now. The others go
  // with the folder, on the threads.
  if (!node.children.empty()) {
    std::vector<DirectoryEntry>().swap(node.entries);
    std::vector<std::uint32_t>().swap(node.preparedEnd);
  }
}

void TScruteDossier::ReleasePrepared() { std::deque<std::string>().swap(kept_); }

void TScruteDossier::Met(const DirectoryEntry& entry, const std::string& path) {
  if (entry.exact) return;
  ++inexact_.count;
  if (inexact_.first.size() < 3) inexact_.first.push_back(path);
}

std::string InexactNamesNotice(const TScruteDossier::InexactNames& names) {
  if (names.count == 0) return {};
  const bool one = names.count == 1;
  std::string text = std::to_string(names.count);
  text += one ? " nom de fichier ou de dossier apparaît avec \"\xEF\xBF\xBD\" à la place\r\n"
             : " noms de fichiers ou de dossiers apparaissent avec \"\xEF\xBF\xBD\" à la place\r\n";
  text += "d'octets qui ne sont pas du texte UTF-8, ou \"?\" à la place d'un saut de ligne";
  text += one ? " :\r\n" : ".\r\nLes premiers :\r\n";
  for (const std::string& path : names.first) {
    text += path;
    text += "\r\n";
  }
  if (names.count > names.first.size()) text += "...\r\n";
  text.resize(text.size() - 2);
  return text;
}

}  // namespace quillarde
