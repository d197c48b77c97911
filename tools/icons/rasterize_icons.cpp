// rasterize_icons: draws SVG files into PNG files with the editor's own icon drawing
// (editor/command_icon_drawing.h), for a build without Qt Svg (Windows):
//
//   rasterize_icons [--sizes 16,32,...] OUTDIR FILE.svg...
//
// writes OUTDIR/NAME-SIZE.png for each file and size; the sizes are the command icons' own
// (editor/command_icon_pictures.h) unless --sizes gives others. Exit status 1 when a file cannot
// be read or written.

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStringList>

#include <cstdio>
#include <vector>

#include "editor/command_icon_drawing.h"
#include "editor/command_icon_pictures.h"

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QStringList args = QCoreApplication::arguments().mid(1);
  std::vector<int> sizes(std::begin(ui::kCommandIconSizes), std::end(ui::kCommandIconSizes));
  if (args.size() >= 2 && args.first() == QLatin1String("--sizes")) {
    sizes.clear();
    for (const QString& size : args.at(1).split(QLatin1Char(','))) {
      bool ok = false;
      sizes.push_back(size.toInt(&ok));
      if (!ok || sizes.back() <= 0) {
        std::fprintf(stderr, "rasterize_icons: not a size: %s\n", size.toUtf8().constData());
        return 1;
      }
    }
    args = args.mid(2);
  }
  if (args.size() < 2) {
    std::fprintf(stderr, "usage: rasterize_icons [--sizes 16,32,...] OUTDIR FILE.svg...\n");
    return 1;
  }
  const QDir out(args.takeFirst());
  if (!QDir().mkpath(out.path())) {
    std::fprintf(stderr, "rasterize_icons: cannot make %s\n", out.path().toUtf8().constData());
    return 1;
  }
  for (const QString& file : args) {
    QSvgRenderer renderer(file);
    if (!renderer.isValid()) {
      std::fprintf(stderr, "rasterize_icons: cannot read %s\n", file.toUtf8().constData());
      return 1;
    }
    for (const int size : sizes) {
      const QString png = out.filePath(QStringLiteral("%1-%2.png").arg(QFileInfo(file).completeBaseName()).arg(size));
      if (!ui::DrawCommandIcon(renderer, size).save(png, "PNG")) {
        std::fprintf(stderr, "rasterize_icons: cannot write %s\n", png.toUtf8().constData());
        return 1;
      }
    }
  }
  return 0;
}
