/*
 * Answers whether any of the named report objects holds content, and empties them, treating memo
 * text, rich paragraphs and picture image data alike as the content that counts.
 */
#include "editor/designer/filled_objects.h"

#include "report/model/memo_view.h"
#include "report/model/picture_view.h"
#include "report/model/rich_view.h"

namespace ui {

namespace {

// Any kind other than memo, rich or picture counts as empty.
bool HasContent(const report::ReportObject& object) {
  switch (object.Kind()) {
    case report::ObjectKind::Memo: return !static_cast<const report::MemoView&>(object).Text.isEmpty();
    case report::ObjectKind::Rich: return !static_cast<const report::RichView&>(object).Paragraphs.empty();
    case report::ObjectKind::Picture: return !static_cast<const report::PictureView&>(object).ImageData.isEmpty();
    default: return false;
  }
}

}  // namespace

// Names not found in the report are skipped; stops at the first object with content, so an empty
// list gives false.
bool HoldsFilledContent(const report::Report& report, const QStringList& names) {
  for (const QString& name : names) {
    const report::ReportObject* object = report.FindObject(name);
    if (object && HasContent(*object)) return true;
  }
  return false;
}

// Missing names are skipped and objects of other kinds are left unchanged.
void EmptyFilledObjects(report::Report& report, const QStringList& names) {
  for (const QString& name : names) {
    report::ReportObject* object = report.FindObject(name);
    if (!object) continue;
    switch (object->Kind()) {
      case report::ObjectKind::Memo: static_cast<report::MemoView&>(*object).Text.clear(); break;
      case report::ObjectKind::Rich: static_cast<report::RichView&>(*object).Clear(); break;
      case report::ObjectKind::Picture: static_cast<report::PictureView&>(*object).Clear(); break;
      default: break;
    }
  }
}

}  // namespace ui
