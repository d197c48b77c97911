#pragma once
// Where a PDF puts its words and images, as poppler's tools (pdftotext, pdftohtml) read them, for
// comparing the layout of two PDFs of the same pages.

#include <gtest/gtest.h>

#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

#include "report/model/report_object.h"
#include "support/sample_pages.h"

namespace report_test {

struct PdfWord {
  int Page = 0;  // from 0
  QString Text;
  QRectF Box;  // pt from the page's top left
};

// The words of `pdf` with their boxes (pdftotext -bbox); empty when the tool is missing.
inline std::vector<PdfWord> PdfWords(const QString& pdf) {
  const QString html =
      QString::fromUtf8(RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}));
  std::vector<PdfWord> words;
  int page = -1;
  static const QRegularExpression word(
      QStringLiteral(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re"));
  for (const QString& line : html.split(QLatin1Char('\n'))) {
    if (line.contains(QStringLiteral("<page "))) ++page;
    const QRegularExpressionMatch m = word.match(line);
    if (!m.hasMatch()) continue;
    const double x0 = m.captured(1).toDouble(), y0 = m.captured(2).toDouble();
    words.push_back(
        {page, m.captured(5), QRectF(x0, y0, m.captured(3).toDouble() - x0, m.captured(4).toDouble() - y0)});
  }
  return words;
}

// Where `text` starts and its line's middle (pt) in each word of `words` that holds it, with its
// page: the word's box split evenly among its characters.
inline std::vector<std::pair<int, QPointF>> Occurrences(const std::vector<PdfWord>& words, const QString& text) {
  std::vector<std::pair<int, QPointF>> found;
  for (const PdfWord& w : words) {
    const qsizetype at = w.Text.indexOf(text);
    if (at < 0 || w.Text.isEmpty()) continue;
    const double perChar = w.Box.width() / static_cast<double>(w.Text.size());
    found.push_back({w.Page, QPointF(w.Box.left() + static_cast<double>(at) * perChar, w.Box.center().y())});
  }
  return found;
}

// The images of `pdf` (pdftohtml -xml), pt from the page's top left, by page; pdftohtml writes
// the images' files next to `pdf`.
inline std::vector<std::pair<int, QRectF>> PdfImages(const QString& pdf) {
  const QString xml =
      QString::fromUtf8(RunTool(QStringLiteral("pdftohtml"), {QStringLiteral("-xml"), QStringLiteral("-zoom"),
                                                              QStringLiteral("1"), QStringLiteral("-stdout"), pdf}));
  std::vector<std::pair<int, QRectF>> images;
  int page = -1;
  static const QRegularExpression image(
      QStringLiteral(R"re(<image top="(-?\d+)" left="(-?\d+)" width="(\d+)" height="(\d+)")re"));
  for (const QString& line : xml.split(QLatin1Char('\n'))) {
    if (line.startsWith(QStringLiteral("<page "))) ++page;
    const QRegularExpressionMatch m = image.match(line);
    if (m.hasMatch()) {
      images.push_back({page, QRectF(m.captured(2).toDouble(), m.captured(1).toDouble(), m.captured(3).toDouble(),
                                     m.captured(4).toDouble())});
    }
  }
  return images;
}

// The number of pages of `pdf` (pdfinfo), 0 when unknown.
inline int PdfPageCount(const QString& pdf) {
  static const QRegularExpression pages(QStringLiteral(R"(Pages:\s+(\d+))"));
  return pages.match(QString::fromUtf8(RunTool(QStringLiteral("pdfinfo"), {pdf}))).captured(1).toInt();
}

// The leading part of a word in one script: ideographs and full-width signs, or the rest. A word
// processor may set a little room between the two and a PDF reader then splits the word there.
inline QString FirstRun(const QString& word) {
  const auto wide = [](QChar c) { return c.unicode() >= 0x2E80; };
  qsizetype end = 1;
  while (end < word.size() && wide(word[end]) == wide(word[0])) ++end;
  return word.left(end);
}

// The largest distance (mm, the larger of across and down) between a word of `ours` and the
// nearest place where `theirs` has it on the same page; every word, or its first run, must be
// there. Adds a test failure for a word `theirs` lacks. `farthest`, when given, receives that word
// and its page.
inline double LargestOffsetMm(const std::vector<PdfWord>& ours, const std::vector<PdfWord>& theirs,
                              QString* farthest = nullptr) {
  double largest = 0;
  for (const PdfWord& word : ours) {
    const QString text = FirstRun(word.Text);
    double nearest = 1e9;
    for (const auto& [page, at] : Occurrences(theirs, text)) {
      if (page != word.Page) continue;
      const QPointF mine(word.Box.left(), word.Box.center().y());
      nearest = std::min(nearest, std::max(std::fabs(at.x() - mine.x()), std::fabs(at.y() - mine.y())) * 25.4 / 72);
    }
    EXPECT_LT(nearest, 1e9) << "the office program lost " << text.toStdString() << " on page " << word.Page + 1;
    if (nearest < 1e9 && nearest > largest) {
      largest = nearest;
      if (farthest) *farthest = text + QStringLiteral(" on page %1").arg(word.Page + 1);
    }
  }
  return largest;
}

// Expects the photo of `pages` (its picture view on the front page) in `converted`, the PDF an
// office program made of an export of them: one image, on the first page, inside the picture's
// cell (0.5 mm of slack) and filling at least 80 % of it.
inline void ExpectPhotoInItsCell(const report::PreparedPages& pages, const QString& converted) {
  QRectF cell;
  for (const report::PreparedView& view : pages.Pages[0].Views) {
    if (view.Object->Kind() == report::ObjectKind::Picture) cell = view.Rect;
  }
  ASSERT_TRUE(cell.isValid());
  const auto images = PdfImages(converted);
  ASSERT_EQ(images.size(), 1u) << "the photo, once";
  EXPECT_EQ(images[0].first, 0) << "on the front page";
  const QRectF photo(images[0].second.topLeft() * 25.4 / 72, images[0].second.size() * 25.4 / 72);
  EXPECT_TRUE(cell.adjusted(-0.5, -0.5, 0.5, 0.5).contains(photo))
      << "photo at " << photo.x() << "," << photo.y() << " " << photo.width() << "x" << photo.height()
      << " mm, its cell at " << cell.x() << "," << cell.y() << " " << cell.width() << "x" << cell.height();
  EXPECT_GT(photo.width() * photo.height(), 0.8 * cell.width() * cell.height()) << "scaled to its cell";
}

}  // namespace report_test
