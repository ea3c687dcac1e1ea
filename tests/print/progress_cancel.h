// SPDX-License-Identifier: GPL-3.0-or-later
// Cancels the progress dialog of long work as soon as it shows, keeping the
// text it showed: how a person stops a long print or PDF export.
//
//   CancelProgressWhenShown cancel;
//   const QString shown = cancel.During([&] { export_action->trigger(); });
//   // "Exportando a PDF\nPágina 2 de 8", or empty when no dialog showed
#pragma once

#include <QApplication>
#include <QProgressDialog>
#include <QString>
#include <QTimer>

namespace hipoteca::testing {

class CancelProgressWhenShown {
 public:
  CancelProgressWhenShown() {
    poll_.setInterval(10);
    QObject::connect(&poll_, &QTimer::timeout, [this] {
      auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
      if (progress == nullptr || !shown_.isEmpty()) return;
      shown_ = progress->labelText();
      progress->cancel();
    });
  }

  // Runs `work`, cancelling the first progress dialog it shows; returns that
  // dialog's text, or an empty text when none showed.
  template <typename Work>
  QString During(Work&& work) {
    shown_.clear();
    poll_.start();
    work();
    poll_.stop();
    return shown_;
  }

 private:
  QTimer poll_;
  QString shown_;
};

}  // namespace hipoteca::testing
