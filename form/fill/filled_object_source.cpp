#include "form/fill/filled_object_source.h"

#include <vector>

#include "form/fill/binding_table.h"

namespace report {

namespace {

// The fields of `fields` whose values the cell shows: the non-empty ones, each value once.
std::vector<const std::string*> ShownFields(const std::vector<std::string>& fields, const rp::TRmspbRecord& record) {
  std::vector<const std::string*> shown;
  std::vector<const std::string*> values;
  for (const std::string& name : fields) {
    const std::string& value = record.*(rp::ScalarFieldNamed(name).member);
    bool repeated = false;
    for (const std::string* v : values) repeated = repeated || *v == value;
    if (value.empty() || repeated) continue;
    shown.push_back(&name);
    values.push_back(&value);
  }
  return shown;
}

}  // namespace

FilledObjectSource SourceOfFilledObject(const std::string& objectName, const rp::TRmspbRecord& record) {
  const ObjectBinding* entry = BindingOf(objectName);
  if (!entry || (entry->Fields.empty() && *entry->Caption == '\0')) return {objectName, ""};
  if (entry->Fields.empty()) return {entry->Caption, ""};
  // An object of one field, named by that field's caption.
  if (*entry->Caption == '\0') return {rp::FieldCaption(entry->Fields.front()), entry->Fields.front()};
  const std::vector<const std::string*> shown = ShownFields(entry->Fields, record);
  const std::string& field = shown.empty() ? entry->Fields.front() : *shown.front();
  if (shown.size() == 1 && !entry->Derived) return {rp::FieldCaption(field), field};
  return {entry->Caption, field};
}

}  // namespace report
