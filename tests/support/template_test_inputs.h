#pragma once
// Small inputs the template and filler tests share: the test templates in the fixtures, a search
// of the reader's warnings, and a PNG picture made on the spot.

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QString>

#include <string>
#include <vector>

namespace testsupport {

// The path of a test template in tests/fixtures/templates.
inline QString TemplateFixture(const char* name) {
  return QStringLiteral(ROSTERPAD_FIXTURES_DIR "/templates/") + QString::fromLatin1(name);
}

// True when one of the reader's `warnings` contains `part`.
inline bool AnyWarningContains(const std::vector<std::string>& warnings, const std::string& part) {
  for (const auto& w : warnings) {
    if (w.find(part) != std::string::npos) return true;
  }
  return false;
}

// The bytes of a `width` x `height` PNG picture of one solid red.
inline QByteArray RedPngBytes(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::red);
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "PNG");
  return bytes;
}

}  // namespace testsupport
