// The window's yield during a folder walk: a stop button pressed while the walk runs ends it,
// and a label changed by the walk gets painted.
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>
#include <QtTest>

#include "common/QtYield.h"
#include "values/Scrute.h"

namespace quillarde {
namespace {

// One folder with files without end: only a stop can end a walk of it.
class EndlessFolder final : public FileSystem {
 public:
  std::unique_ptr<DirectoryListing> List(const std::string&, const std::string&) override {
    return std::make_unique<Listing>();
  }
  std::unique_ptr<OpenFolder> OpenWalk(const std::string&) override {
    return std::make_unique<Here>();
  }
  bool FolderExists(const std::string&) override { return true; }

 private:
  class Here final : public OpenFolder {
   public:
    std::unique_ptr<DirectoryListing> List() override { return std::make_unique<Listing>(); }
    std::unique_ptr<OpenFolder> Open(const DirectoryEntry&) override { return nullptr; }
  };

  class Listing final : public DirectoryListing {
   public:
    bool Next(DirectoryEntry& entry) override {
      entry.name = "f" + std::to_string(next_++);
      entry.isFolder = false;
      return true;
    }

   private:
    long next_ = 0;
  };
};

class PaintCounter final : public QObject {
 public:
  int paints = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

}  // namespace

class QtYieldTest : public QObject {
  Q_OBJECT

 private slots:
  void stopButtonEndsTheWalkAndLabelsRepaint() {
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* label = new QLabel(QStringLiteral("0"));
    auto* stop = new QPushButton(QStringLiteral("Stop"));
    layout->addWidget(label);
    layout->addWidget(stop);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    PaintCounter counter;
    label->installEventFilter(&counter);

    EndlessFolder folder;
    TScruteDossier scanner(folder);
    scanner.Dossier = "/endless";
    scanner.Yield = WindowYield();
    connect(stop, &QPushButton::clicked, this, [&scanner] { scanner.Arret = true; });
    long files = 0;
    long filesAtPress = -1;
    const auto press = [&] {
      filesAtPress = files;
      QTest::mouseClick(stop, Qt::LeftButton);
    };
    scanner.OnFichier = [&](TScruteDossier& sender, const std::string&) {
      // The press comes while the walk reports, however long its threads took to start.
      if (++files == 1) QTimer::singleShot(50, stop, press);
      if (files % 1000 == 0) label->setText(QString::number(files));
      if (files == 50'000'000) sender.Arret = true;  // the yield never let the press through
    };
    scanner.Execute();

    QVERIFY(filesAtPress > 0);
    QCOMPARE(files, filesAtPress);  // the press was handled before the next entry
    QVERIFY(counter.paints > 0);
  }

  // Events are processed at the first call, then only once a slice has passed: a walk does not
  // ask the system for events at every entry.
  void eventsOncePerSlice() {
    int passes = 0;
    QTimer ticker;
    ticker.setInterval(0);
    connect(&ticker, &QTimer::timeout, this, [&passes] { ++passes; });
    ticker.start();
    struct Case {
      const char* name;
      std::chrono::steady_clock::duration slice;
      bool many;
    } cases[] = {{"an hour", std::chrono::hours(1), false}, {"none", {}, true}};
    for (const Case& c : cases) {
      const auto yield = WindowYield(c.slice);
      passes = 0;
      for (int i = 0; i < 1000; ++i) yield();
      if (c.many)
        QVERIFY2(passes > 100, c.name);
      else
        QVERIFY2(passes == 1, c.name);
    }
  }
};

}  // namespace quillarde

QTEST_MAIN(quillarde::QtYieldTest)
#include "QtYieldTest.moc"
