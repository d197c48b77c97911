#pragma once
// A round of forms worked through off the window's thread. The window's thread goes on handling
// input and painting while the forms are read, built, printed or written; the progress dialog
// shows which form is being done and its 取消 stops the round between two forms.

#include <QString>

#include <functional>

class QProgressDialog;

namespace ui {

struct RoundProgress {
  int Handled = 0;         // items whose work ran to its end
  bool Cancelled = false;  // stopped by 取消 (or by the application quitting) before the last item
};

// Runs `work(i)` for i = 0 … count-1, in order, on a worker thread (core/io/worker_threads.h), and
// returns once it has stopped. Meanwhile this thread runs an event loop: `progress` is set to i with the label
// `label(i)` as item i begins (both computed on the work thread, shown on this one), and its
// canceled() signal stops the round before the next item. `work` and `label` must touch no widget
// and nothing this thread may change meanwhile. An exception that escapes `work` ends the round
// and is thrown again here, on the calling thread, after the work has ended. `finish`, when
// given, runs on the work thread after the last item of a round neither cancelled nor failed (the
// round's own last step, such as writing out the file it made), under the label 正在完成….
RoundProgress RunRoundOffThread(QProgressDialog& progress, int count, const std::function<QString(int)>& label,
                                const std::function<void(int)>& work, const std::function<void()>& finish = {});

}  // namespace ui
