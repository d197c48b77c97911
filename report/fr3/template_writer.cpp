/*
 * Turns a Report into template XML bytes. WriteTemplate emits the XML declaration, then the
 * TfrxReport start tag built by RootElement, then each page and its descendants through the
 * recursive WriteObject, then closes the root. WriteTemplateFile passes those bytes, with the path
 * converted by LocalPath, to the atomic writer. ObjectElement and RootElement both add schema
 * fields or root defaults first and the kept raw attributes last.
 */
#include "report/fr3/template_writer.h"

#include "core/io/atomic_file_writer.h"
#include "report/fr3/field_writer.h"
#include "report/model/local_path.h"
#include "report/model/template_schema.h"

namespace report {

namespace {

void WriteObject(QByteArray& out, const ReportObject& o, int depth) {
  const ElementWriter e = ObjectElement(o);
  const bool hasChildren = !o.Children.empty();
  // Open is told whether children follow because a childless element never gets a Close call; each
  // child is written one depth deeper.
  out += e.Open(depth, hasChildren);
  if (hasChildren) {
    for (const auto& child : o.Children) WriteObject(out, *child, depth + 1);
    out += e.Close(depth);
  }
}

// Whether the report keeps a root attribute of that name.
bool Keeps(const Report& report, const char* name) {
  for (const RawAttribute& a : report.RawAttributes) {
    if (a.Name == QLatin1String(name)) return true;
  }
  return false;
}

}  // namespace

ElementWriter ObjectElement(const ReportObject& o) {
  ElementWriter e(o.ClassName);
  WriteFields(e, SchemaFor(o.Kind()), o);
  WriteKept(e, o.RawAttributes);
  return e;
}

QByteArray WriteObjectElement(const ReportObject& o, int depth) {
  QByteArray out;
  WriteObject(out, o, depth);
  return out;
}

ElementWriter RootElement(const Report& report) {
  ElementWriter root(QStringLiteral("TfrxReport"));
  for (const RootDefault& d : kRootDefaults) {
    // A root default is skipped when the report kept a raw attribute of that name, so WriteKept
    // below writes that name once, with the kept value.
    if (!Keeps(report, d.Name)) root.Add(d.Name, d.Value);
  }
  root.Number("PreviewOptions.Zoom", report.PreviewZoom);
  if (report.PreviewZoomMode != ZoomMode::Default) {
    root.Add("PreviewOptions.ZoomMode", kZoomModeNames.NameOf(int(report.PreviewZoomMode)));
  }
  WriteKept(root, report.RawAttributes);
  return root;
}

QByteArray WriteTemplate(const Report& report) {
  // The declaration and each element end with CR LF, the line end the whole file uses.
  QByteArray out = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\r\n";
  const ElementWriter root = RootElement(report);
  out += root.Open(0, true);
  for (const auto& page : report.Pages) WriteObject(out, *page, 1);
  out += root.Close(0);
  return out;
}

void WriteTemplateFile(const Report& report, const QString& path) {
  rp::WriteFileAtomically(LocalPath(path), WriteTemplate(report).toStdString());
}

}  // namespace report
