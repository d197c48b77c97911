#include "cli/record_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include "cli/json_text.h"
#include "core/io/gbk.h"
#include "core/io/printable_text.h"
#include "core/io/rosterpad_error.h"

namespace cli {

namespace {

// File order of the keys: scalars, with the family fields (relations first) after NDKH.
struct KeyRef {
  const rp::ScalarField* scalar = nullptr;
  const rp::FamilyField* family = nullptr;
  std::string name() const { return scalar ? scalar->name : family->name; }
};

std::vector<KeyRef> KeysInFileOrder() {
  std::vector<KeyRef> keys;
  const auto& scalars = rp::ScalarFields();
  for (int i = 0; i < static_cast<int>(scalars.size()); ++i) {
    if (i == rp::kFamilyFieldsAfterScalar) {
      for (const rp::FamilyField* family : rp::FamilyFieldsInFileOrder()) keys.push_back({nullptr, family});
    }
    keys.push_back({&scalars[i], nullptr});
  }
  return keys;
}

std::string Decode(const std::string& gbk, const std::string& field, std::vector<std::string>& invalid) {
  rp::GbkDecoding d = rp::GbkToUtf8(gbk);
  if (!d.ok()) invalid.push_back(field);
  return d.utf8;
}

int LineOf(const QByteArray& text, int offset) {
  int line = 1;
  for (int i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') ++line;
  }
  return line;
}

std::string Quoted(const QString& s) { return s.toStdString(); }

// A file name or a text of the file as a message shows it.
std::string Shown(const QString& s) { return rp::PrintableText(s.toStdString()); }

}  // namespace

std::string RecordToJson(const rp::TRmspbRecord& record, std::vector<std::string>& invalidFields) {
  std::string out = "{\n";
  auto keys = KeysInFileOrder();
  for (size_t k = 0; k < keys.size(); ++k) {
    const KeyRef& key = keys[k];
    out += "  " + JsonString(key.name()) + ": ";
    if (key.scalar) {
      out += JsonString(Decode(record.*(key.scalar->member), key.name(), invalidFields));
    } else {
      const rp::FamilyColumn& column = record.*(key.family->member);
      out += "[";
      for (int i = 0; i < rp::kFamilyRows; ++i) {
        std::string entryName = key.name() + "[" + std::to_string(i + 1) + "]";
        out += (i ? ", " : "") + JsonString(Decode(column[i], entryName, invalidFields));
      }
      out += "]";
    }
    out += k + 1 < keys.size() ? ",\n" : "\n";
  }
  out += "}\n";
  return out;
}

rp::TRmspbRecord RecordFromJson(const QByteArray& json, const QString& source,
                                std::vector<rp::StoreProblem>& problems) {
  const std::string where = Shown(source);
  QJsonParseError error{};
  QJsonDocument doc = QJsonDocument::fromJson(json, &error);
  if (error.error != QJsonParseError::NoError) {
    throw rp::RosterpadError(where + ":" + std::to_string(LineOf(json, error.offset)) +
                             ": not valid JSON: " + Quoted(error.errorString()));
  }
  if (!doc.isObject()) throw rp::RosterpadError(where + ": the JSON text is not an object");

  rp::TRmspbRecord record;
  const QJsonObject object = doc.object();
  const auto keys = KeysInFileOrder();
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string name = Quoted(it.key());
    const KeyRef* key = nullptr;
    for (const auto& k : keys) {
      if (k.name() == name) key = &k;
    }
    if (!key) throw rp::RosterpadError(where + ": unknown field \"" + Shown(it.key()) + "\"");
    if (key->scalar) {
      if (!it.value().isString()) {
        throw rp::RosterpadError(where + ": field \"" + name + "\" must be a string");
      }
      record.*(key->scalar->member) = rp::EncodeFieldText(name, Quoted(it.value().toString()), problems);
      continue;
    }
    if (!it.value().isArray()) {
      throw rp::RosterpadError(where + ": field \"" + name + "\" must be an array of strings");
    }
    const QJsonArray entries = it.value().toArray();
    if (entries.size() > rp::kFamilyRows) {
      throw rp::RosterpadError(where + ": field \"" + name + "\" has " + std::to_string(entries.size()) +
                               " entries; at most 12 family members fit");
    }
    rp::FamilyColumn& column = record.*(key->family->member);
    for (int i = 0; i < entries.size(); ++i) {
      std::string entryName = name + "[" + std::to_string(i + 1) + "]";
      if (!entries[i].isString()) {
        throw rp::RosterpadError(where + ": entry " + entryName + " must be a string");
      }
      column[i] = rp::EncodeFieldText(entryName, Quoted(entries[i].toString()), problems);
    }
  }
  return record;
}

}  // namespace cli
