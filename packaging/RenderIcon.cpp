// Build-time tool: renders the SVG icon into a square PNG of the given size, so the PNG sizes
// the desktop asks for come from the one drawing and never go stale.
//   RenderIcon SOURCE.svg SIZE OUTPUT.png

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

int main(int argc, char* argv[]) {
  // A build machine may have no display; rendering needs none.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  if (argc != 4) {
    std::fprintf(stderr, "usage: RenderIcon SOURCE.svg SIZE OUTPUT.png\n");
    return 2;
  }
  bool sizeOk = false;
  const int size = QString::fromLocal8Bit(argv[2]).toInt(&sizeOk);
  QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
  if (!sizeOk || size <= 0 || !renderer.isValid()) {
    std::fprintf(stderr, "RenderIcon: cannot render %s at size %s\n", argv[1], argv[2]);
    return 1;
  }
  QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  renderer.render(&painter);
  painter.end();
  if (!image.save(QString::fromLocal8Bit(argv[3]), "PNG")) {
    std::fprintf(stderr, "RenderIcon: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
