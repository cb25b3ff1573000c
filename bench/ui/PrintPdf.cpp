// Prints a text file (Windows-1252, CR LF) into a PDF file through the real printing path:
// the one-inch page rectangles, the page-by-page layout and Qt's PDF printer, on A4.
//
//   bench_PrintPdf TEXT OUT.pdf   prints the seconds taken and the number of pages
#include <QGuiApplication>
#include <QPrinter>
#include <chrono>
#include <cstdio>

#include "documents/Printing.h"
#include "documents/QtPrinter.h"
#include "../drivers/BenchFiles.h"
#include "support/RecordingPrinter.h"

using namespace quillarde;

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s TEXT OUT.pdf\n", argv[0]);
    return 2;
  }
  TextPrintHost host(bench::ReadFile(argv[1]));
  const auto start = std::chrono::steady_clock::now();
  QtPrinter printer;
  printer.Device().setOutputFormat(QPrinter::PdfFormat);
  printer.Device().setOutputFileName(QString::fromLocal8Bit(argv[2]));
  printer.Device().setPageSize(QPageSize(QPageSize::A4));
  PrintActiveText(host, printer, MarginUnit::Inches, 1, 1, 1, 1, 1);
  const auto end = std::chrono::steady_clock::now();
  std::printf("%.3f\n", std::chrono::duration<double>(end - start).count());
  return 0;
}
