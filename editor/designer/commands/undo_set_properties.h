#pragma once
// Undo command: a change of properties of objects of the report (text, font, frame, page paper,
// ...), as pairs of actions that set the old and the new values. The objects the actions touch are
// not owned and must stay in the report while the command is on the stack.

#include <QUndoCommand>

#include <functional>
#include <utility>
#include <vector>

namespace ui {

struct PropertyChange {
  std::function<void()> Undo;  // puts the old value back
  std::function<void()> Redo;  // sets the new value
};

// The change of the value that `access(object)` refers to, to `value`; the old value is taken now.
template <class T, class Access, class V>
PropertyChange ChangeOf(T& object, Access access, V value) {
  V before = access(object);
  T* target = &object;
  return PropertyChange{[target, access, before] { access(*target) = before; },
                        [target, access, value = std::move(value)] { access(*target) = value; }};
}

class TUndoSetProperties : public QUndoCommand {
 public:
  // `text` names the change in the Edit menu. The changes run in their order on redo and in the
  // reverse order on undo.
  TUndoSetProperties(const QString& text, std::vector<PropertyChange> changes);

  void redo() override;
  void undo() override;

 private:
  std::vector<PropertyChange> changes_;
};

}  // namespace ui
