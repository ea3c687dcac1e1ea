// The modal boxes and the save dialog, each reached through one replaceable
// function so that tests answer them without a screen.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <string_view>

namespace hipoteca {

// What a modal box with one OK button shows.
struct MessageBoxRequest {
  QString caption;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
};
using MessageBoxFunction = std::function<void(const MessageBoxRequest&)>;

// Installs the function that shows every box from now on (an empty one
// restores the real box); returns the one it replaces.
MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction show);

// A message of the calculator (code page 1252) in a modal box with an OK
// button and the application's title as caption.
void ShowMessage(std::string_view message);

// An error's message in the error box: a full stop appended as ErrorBoxText
// says, the application's title as caption, the stop icon and OK.
//   ShowErrorBox("I/O error 112") -> box text "I/O error 112."
void ShowErrorBox(std::string_view message);

// What the save dialog is asked: Qt's filter and the name offered.
struct SaveDialogRequest {
  QString filter;
  QString file_name;
};
// The chosen full path, or nothing when the user cancelled or no dialog
// could be shown.
using SaveDialogFunction = std::function<std::optional<QString>(const SaveDialogRequest&)>;
SaveDialogFunction SetSaveDialogFunction(SaveDialogFunction run);

// A filter written as "description|pattern|description|pattern", patterns
// joined by ";", in Qt's form.
//   QtFilter("Archivos de Texto|*.txt")       -> "Archivos de Texto (*.txt)"
//   QtFilter("Textos|*.txt;*.asc|Todos|*.*")  -> "Textos (*.txt *.asc);;Todos (*.*)"
QString QtFilter(const QString& filter);

// A file-save dialog that keeps the last chosen name and offers it again.
// It adds no extension and does not ask before an existing file is replaced.
class SaveDialog : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  QString Filter;    // "description|pattern" pairs
  QString FileName;  // the last chosen name

  // Modal; true when the user chose a name, now in FileName.
  bool Execute();
};

}  // namespace hipoteca
