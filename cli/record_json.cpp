/*
 * Converts an .LRM record to and from the JSON that dump prints and import reads. Both directions
 * use the same key list in file order, the scalar fields with the family columns inserted among
 * them. Writing decodes GBK to UTF-8 and names the fields whose bytes were not GBK; reading
 * requires an object of known string fields and string arrays and encodes each value back into the
 * record. Qt's reader parses the text first, and JsonFaultScan then walks the same accepted bytes
 * again to refuse duplicate keys and lone surrogate escapes that the reader lets pass.
 */
#include "cli/record_json.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <cstdio>
#include <cstring>
#include <set>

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
    // The family fields go in just before the scalar at this index, between two scalars of the
    // list.
    if (i == rp::kFamilyFieldsAfterScalar) {
      for (const rp::FamilyField* family : rp::FamilyFieldsInFileOrder()) keys.push_back({nullptr, family});
    }
    keys.push_back({&scalars[i], nullptr});
  }
  return keys;
}

// The decoded text is returned even when the bytes are not valid GBK; only the field's name is
// added to `invalid`.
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

// toStdString gives UTF-8, the form every key and value is compared and encoded in.
std::string Quoted(const QString& s) { return s.toStdString(); }

// A file name or a text of the file as a message shows it.
std::string Shown(const QString& s) { return rp::PrintableText(s.toStdString()); }

// What the JSON reader lets pass silently, found in text it has accepted: an object that names a
// key twice (the reader keeps the last) and a \u escape of half a surrogate pair (the reader makes
// it "?" or U+FFFD). Both are refused, naming the key or the field.
class JsonFaultScan {
 public:
  // `text` is held by reference and must outlive the scan.
  JsonFaultScan(const QByteArray& text, std::string where) : text_(text), where_(std::move(where)) {}

  void Run() {
    SkipBlanks();
    Value(0);
  }

 private:
  [[noreturn]] void Fail(const std::string& what) const {
    // The line is counted up to the current position, which for a duplicate key is just past its
    // closing quote.
    throw rp::RosterpadError(where_ + ":" + std::to_string(LineOf(text_, static_cast<int>(i_))) + ": " + what);
  }

  char Peek() const { return i_ < static_cast<size_t>(text_.size()) ? text_[static_cast<qsizetype>(i_)] : '\0'; }

  void SkipBlanks() {
    while (Peek() == ' ' || Peek() == '\t' || Peek() == '\r' || Peek() == '\n') ++i_;
  }

  // The four hex digits at i_ (the text is valid JSON: they are there).
  unsigned Hex4() {
    unsigned v = 0;
    for (int k = 0; k < 4; ++k) {
      const char c = Peek();
      // `c | 0x20` lowercases 'A'-'F', so both letter cases give 10-15; digits are taken as they
      // are.
      v = v * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
      ++i_;
    }
    return v;
  }

  // The string at i_ (its opening quote), as UTF-8; `field` names it for a fault.
  std::string String(const std::string& field) {
    std::string out;
    ++i_;
    for (;;) {
      const char c = Peek();
      // The cursor moves past each byte before it is looked at, so the closing quote is consumed
      // by the return.
      ++i_;
      if (c == '"') return out;
      if (c != '\\') {
        // Raw bytes, UTF-8 sequences included, are copied unchanged.
        out += c;
        continue;
      }
      const char e = Peek();
      ++i_;
      if (e != 'u') {
        out += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e == 'b' ? '\b' : e == 'f' ? '\f' : e;
        continue;
      }
      unsigned code = Hex4();
      if (code >= 0xD800 && code <= 0xDFFF) {
        unsigned low = 0;
        if (code <= 0xDBFF && Peek() == '\\' && i_ + 1 < static_cast<size_t>(text_.size()) &&
            text_[static_cast<qsizetype>(i_ + 1)] == 'u') {
          i_ += 2;
          low = Hex4();
        }
        if (low < 0xDC00 || low > 0xDFFF) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", code);
          Fail(field + " holds " + escape + ", half of a surrogate pair without its other half: no character");
        }
        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
      }
      AppendUtf8(out, code);
    }
  }

  // U+4E2D, below 0x10000, takes three bytes: E4 B8 AD.
  static void AppendUtf8(std::string& out, unsigned c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }

  // The value at i_; `field` names where it is ("field \"Name\"", "entry CYXM[2]").
  void Value(int depth, const std::string& field = "the text", const std::string& key = std::string()) {
    const char c = Peek();
    if (c == '"') {
      String(field);
    } else if (c == '{') {
      ++i_;
      // Each object has its own key set, so the same name in two different objects is allowed.
      std::set<std::string> keys;
      SkipBlanks();
      while (Peek() != '}') {
        const std::string name = String("a key");
        // The top-level object is the record itself and gets the more specific message.
        if (!keys.insert(name).second) {
          Fail("field \"" + rp::EchoedText(name) + "\" appears twice" +
               (depth == 0 ? "; a record names each field once" : " in one object"));
        }
        SkipBlanks();
        // The reader has already accepted the text, so this byte is the colon and is skipped
        // without a check.
        ++i_;  // ':'
        SkipBlanks();
        Value(depth + 1, "field \"" + rp::EchoedText(name) + "\"", name);
        SkipBlanks();
        if (Peek() == ',') ++i_;
        SkipBlanks();
      }
      ++i_;
    } else if (c == '[') {
      ++i_;
      SkipBlanks();
      for (int n = 1; Peek() != ']'; ++n) {
        // Entries of an array that is a key's value are named by key and 1-based position, so the
        // second entry of key K is "entry K[2]"; an array directly inside another array has no key
        // and keeps the outer name.
        Value(depth + 1, key.empty() ? field : "entry " + rp::EchoedText(key) + "[" + std::to_string(n) + "]");
        SkipBlanks();
        if (Peek() == ',') ++i_;
        SkipBlanks();
      }
      ++i_;
    } else {
      while (i_ < static_cast<size_t>(text_.size()) && std::strchr(",]} \t\r\n", Peek()) == nullptr) ++i_;
    }
  }

  const QByteArray& text_;
  std::string where_;
  size_t i_ = 0;
};

}  // namespace

std::string RecordToJson(const rp::TRmspbRecord& record, std::vector<std::string>& invalidFields) {
  std::string out = "{\n";
  auto keys = KeysInFileOrder();
  // Each key goes on its own line in file order, with a comma after all but the last; every family
  // key prints exactly kFamilyRows entries, empty ones included.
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
        // Entries are named with 1-based rows, as RecordFromJson names them.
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
  // Syntax errors stop here with the line of the reader's offset, before the scan or any field is
  // read.
  if (error.error != QJsonParseError::NoError) {
    throw rp::RosterpadError(where + ":" + std::to_string(LineOf(json, error.offset)) +
                             ": not valid JSON: " + Quoted(error.errorString()));
  }
  if (!doc.isObject()) throw rp::RosterpadError(where + ": the JSON text is not an object");
  // Runs only on text that parsed, which Hex4 and the unchecked skips of the scan rely on.
  JsonFaultScan(json, where).Run();

  // Fields the JSON leaves out keep the record's defaults, and so do family rows past the end of a
  // shorter array.
  rp::TRmspbRecord record;
  const QJsonObject object = doc.object();
  const auto keys = KeysInFileOrder();
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string name = Quoted(it.key());
    const KeyRef* key = nullptr;
    for (const auto& k : keys) {
      if (k.name() == name) key = &k;
    }
    // An unknown name raises at once; nothing of the record is returned.
    if (!key) throw rp::RosterpadError(where + ": unknown field \"" + Shown(it.key()) + "\"");
    if (key->scalar) {
      if (!it.value().isString()) {
        throw rp::RosterpadError(where + ": field \"" + name + "\" must be a string");
      }
      // `problems` collects what EncodeFieldText finds for each field, so the caller sees all of
      // them together.
      record.*(key->scalar->member) = rp::EncodeFieldText(name, Quoted(it.value().toString()), problems);
      continue;
    }
    if (!it.value().isArray()) {
      throw rp::RosterpadError(where + ": field \"" + name + "\" must be an array of strings");
    }
    const QJsonArray entries = it.value().toArray();
    // More entries than the record has rows raise at once instead of going to `problems`, as they
    // would have no row to go in.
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
