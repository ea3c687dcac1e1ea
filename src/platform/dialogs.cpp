#include "platform/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QTreeView>
#include <QSpacerItem>
#include <QMainWindow>
#include <QStringList>
#include <string>

#include "calc/messages.h"
#include "platform/application.h"
#include "platform/text.h"

namespace hipoteca {
namespace {

// Boxes and dialogs stand over the active window, or over the main window
// when none is active yet.
QWidget* OwnerWindow() {
  if (QWidget* active = QApplication::activeWindow()) return active;
  for (QWidget* window : QApplication::topLevelWidgets())
    if (window->isVisible() && qobject_cast<QMainWindow*>(window) != nullptr) return window;
  return nullptr;
}

// The width a box needs for its caption in the window manager's title bar:
// the caption in a bold, somewhat larger face than the box's, and room for
// the frame's icon and buttons beside it.
int CaptionWidth(const QWidget& box, const QString& caption) {
  QFont title = box.font();
  title.setBold(true);
  title.setPointSizeF(title.pointSizeF() * 1.25);
  return QFontMetrics(title).horizontalAdvance(caption) + 5 * QFontMetrics(title).height() + 24;
}

void ShowRealBox(const MessageBoxRequest& request) {
  QMessageBox box(request.icon, request.caption, request.text, QMessageBox::Ok, OwnerWindow());
  box.setWindowModality(Qt::ApplicationModal);
  // A short message must not make the box narrower than its caption.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(CaptionWidth(box, request.caption), 0, QSizePolicy::Minimum,
                                  QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
  box.exec();
}

std::optional<QString> RunRealSaveDialog(const SaveDialogRequest& request) {
  QFileDialog dialog(OwnerWindow());
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setOption(QFileDialog::DontConfirmOverwrite);
  // Qt's own dialog, in the program's font and language.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setWindowModality(Qt::ApplicationModal);
  dialog.setNameFilter(request.filter);
  // Room for every column of the detailed list, dates included.
  if (auto* list = dialog.findChild<QTreeView*>()) {
    for (int column = 1; column < list->header()->count(); ++column)
      list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
  }
  dialog.resize(dialog.sizeHint().expandedTo(QSize(640, 400)));
  if (!request.file_name.isEmpty()) dialog.selectFile(request.file_name);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
  return chosen.first();
}

MessageBoxFunction& BoxFunction() {
  static MessageBoxFunction show = ShowRealBox;
  return show;
}

SaveDialogFunction& DialogFunction() {
  static SaveDialogFunction run = RunRealSaveDialog;
  return run;
}

}  // namespace

MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction show) {
  MessageBoxFunction previous = std::move(BoxFunction());
  BoxFunction() = show ? std::move(show) : MessageBoxFunction(ShowRealBox);
  return previous;
}

SaveDialogFunction SetSaveDialogFunction(SaveDialogFunction run) {
  SaveDialogFunction previous = std::move(DialogFunction());
  DialogFunction() = run ? std::move(run) : SaveDialogFunction(RunRealSaveDialog);
  return previous;
}

void ShowMessage(std::string_view message) {
  const IdleCursor idle;
  BoxFunction()({ApplicationTitle(), FromCp1252(message), QMessageBox::NoIcon});
}

void ShowErrorBox(std::string_view message) {
  const IdleCursor idle;
  BoxFunction()({ApplicationTitle(), FromCp1252(ErrorBoxText(message)), QMessageBox::Critical});
}

QString QtFilter(const QString& filter) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList entries;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QStringList patterns = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
    entries << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) +
                   QLatin1Char(')');
  }
  return entries.join(QStringLiteral(";;"));
}

bool SaveDialog::Execute() {
  const IdleCursor idle;
  const std::optional<QString> chosen = DialogFunction()({QtFilter(Filter), FileName});
  if (!chosen) return false;
  FileName = *chosen;
  return true;
}

}  // namespace hipoteca
