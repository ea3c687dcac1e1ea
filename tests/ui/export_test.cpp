// SPDX-License-Identifier: GPL-3.0-or-later
// "Generar Fichero" end to end: the dialog answered by the test, the file
// compared with hipoteca-informe's bytes, and the file errors in the error
// box with the file's state afterwards.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "answers.h"
#include "forms.h"
#include "platform/application.h"
#include "report/file_writer.h"
#include "test_classes.h"

using namespace hipoteca;

namespace {

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll();
}

// What hipoteca-informe writes for the same entries and settings.
QByteArray Informe(const QStringList& args) {
  QProcess informe;
  informe.start(QStringLiteral(HIPOTECA_INFORME), args);
  if (!informe.waitForFinished(30000)) return "<timeout>";
  return informe.readAllStandardOutput();
}

void SetAndClick(QPushButton* button, std::array<QLineEdit*, 3> edits, const QStringList& texts) {
  for (int k = 0; k < 3; ++k) edits[k]->setText(texts[k]);
  button->click();
}

}  // namespace

class ExportTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
  }

  void paymentPanelMatchesTheCommand() {
    Forms forms;
    TForm1& f = forms.form1;
    SetAndClick(f.Button1, {f.Edit1, f.Edit2, f.Edit3}, {"100000", "5", "25"});
    const QString path = dir_->filePath("pago.txt");
    AnsweredSaveDialog dialog(path);
    RecordedBoxes boxes;
    f.Leer1->trigger();
    QVERIFY(boxes.boxes.empty());
    QCOMPARE(dialog.asked.size(), std::size_t{1});
    QCOMPARE(dialog.asked[0].filter, QStringLiteral("Archivos de Texto (*.txt)"));
    QVERIFY(dialog.asked[0].file_name.isEmpty());
    const QByteArray bytes = ReadAll(path);
    QCOMPARE(bytes, Informe({"pago", "100000", "5", "25"}));
    QVERIFY(bytes.startsWith("Comparaciones del Pago de Hipotecas.\r\n\r\nCuant\xED" "a de la Hipoteca:100000\r\n"));

    // The next export offers the last name again and replaces the file.
    f.Edit1->setText("texto cualquiera");
    f.Leer1->trigger();
    QCOMPARE(dialog.asked.size(), std::size_t{2});
    QCOMPARE(dialog.asked[1].file_name, path);
    QVERIFY(ReadAll(path).contains("Cuant\xED" "a de la Hipoteca:texto cualquiera\r\n"));
  }

  // Settings are read from the settings window at the export, shown or not;
  // the schedule by months with decimals, and a name without extension.
  void schedulePanelWithSettingsMatchesTheCommand() {
    Forms forms;
    TForm1& f = forms.form1;
    f.TabControl1->SetTabIndex(1);
    f.RadioButton2->click();
    f.CheckBox1->setChecked(true);
    SetAndClick(f.Button3, {f.Edit4, f.Edit5, f.Edit6}, {"100000", "5", "300"});
    f.Configuracin1->trigger();
    forms.form2.Edit1->setText("12");
    forms.form2.Edit2->setText("; ");
    forms.form2.Button1->click();
    const QString path = dir_->filePath("informe");
    AnsweredSaveDialog dialog(path);
    f.Leer1->trigger();
    QVERIFY(!QFile::exists(path + ".txt"));
    QCOMPARE(ReadAll(path), Informe({"amortizacion", "100000", "5", "300", "--meses", "--decimales",
                                     "--ancho", "12", "--separador", "; "}));
  }

  void compoundPanelWithEmptyWidthMatchesTheCommand() {
    Forms forms;
    TForm1& f = forms.form1;
    f.TabControl1->SetTabIndex(2);
    SetAndClick(f.Button5, {f.Edit7, f.Edit8, f.Edit9}, {"1000", "7", "3"});
    forms.form2.Edit1->setText("");
    const QString path = dir_->filePath("compuesto.txt");
    AnsweredSaveDialog dialog(path);
    f.Leer1->trigger();
    const QByteArray bytes = ReadAll(path);
    QCOMPARE(bytes, Informe({"compuesto", "1000", "7", "3", "--ancho", ""}));
    QVERIFY(bytes.contains("\r\nA\xD1OS  INTERESES COMPUESTOS\r\n"));
  }

  void cancelCreatesNothing() {
    Forms forms;
    AnsweredSaveDialog dialog;  // cancels
    RecordedBoxes boxes;
    forms.form1.Leer1->trigger();
    QCOMPARE(dialog.asked.size(), std::size_t{1});
    QVERIFY(boxes.boxes.empty());
    QVERIFY(QDir(dir_->path()).isEmpty());
  }

  void fileErrorsEndInTheErrorBox_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("text");
    QTest::newRow("disk full") << "/dev/full" << "I/O error 112.";
    QTest::newRow("missing folder") << "@/no/existe/informe.txt" << "Invalid filename.";
    QTest::newRow("a folder") << "@" << "File access denied.";
  }
  void fileErrorsEndInTheErrorBox() {
    QFETCH(QString, path);
    QFETCH(QString, text);
    path.replace(QLatin1Char('@'), dir_->path());
    Forms forms;
    TForm1& f = forms.form1;
    SetAndClick(f.Button1, {f.Edit1, f.Edit2, f.Edit3}, {"100000", "5", "25"});
    AnsweredSaveDialog dialog(path);
    RecordedBoxes boxes;
    f.Leer1->trigger();
    QCOMPARE(boxes.boxes.size(), std::size_t{1});
    QCOMPARE(boxes.boxes[0].text, text);
    QCOMPARE(boxes.boxes[0].caption, ApplicationTitle());
    QCOMPARE(boxes.boxes[0].icon, QMessageBox::Critical);
    QVERIFY(!QFile::exists(dir_->filePath("no")));
    // The window is unchanged and the program goes on: an export to a good
    // name now works.
    QCOMPARE(f.StringGrid1->Cells(1, 1), QStringLiteral("     585"));
    QCOMPARE(forms.form2.Edit1->text(), QStringLiteral("15"));
    dialog.answer = dir_->filePath("bien.txt");
    f.Leer1->trigger();
    QCOMPARE(boxes.boxes.size(), std::size_t{1});
    QCOMPARE(ReadAll(dir_->filePath("bien.txt")), Informe({"pago", "100000", "5", "25"}));
  }

  // A file size limit fails the export with its message, as the program
  // sets it up at start; the file keeps what the system accepted and the
  // window goes on.
  void fileSizeLimitIsAFileError() {
    IgnoreFileSizeSignal();
    Forms forms;
    TForm1& f = forms.form1;
    SetAndClick(f.Button1, {f.Edit1, f.Edit2, f.Edit3}, {"100000", "5", "25"});
    const QString path = dir_->filePath("limitado.txt");
    AnsweredSaveDialog dialog(path);
    RecordedBoxes boxes;
    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    rlimit limited = saved;
    limited.rlim_cur = 1000;
    QVERIFY(setrlimit(RLIMIT_FSIZE, &limited) == 0);
    f.Leer1->trigger();
    QVERIFY(setrlimit(RLIMIT_FSIZE, &saved) == 0);
    QCOMPARE(boxes.boxes.size(), std::size_t{1});
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("I/O error 223."));
    const QByteArray whole = Informe({"pago", "100000", "5", "25"});
    QCOMPARE(ReadAll(path), whole.left(1000));
    f.Leer1->trigger();
    QCOMPARE(boxes.boxes.size(), std::size_t{1});
    QCOMPARE(ReadAll(path), whole);
  }

  // Root ignores permission bits; ctest runs this once more without the
  // capabilities that override them.
  void readOnlyFileIsAccessDeniedAndKeepsItsContents() {
    const QString path = dir_->filePath("solo_lectura.txt");
    {
      QFile file(path);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("contenido anterior");
    }
    QVERIFY(chmod(QFile::encodeName(path).constData(), 0444) == 0);
    if (access(QFile::encodeName(path).constData(), W_OK) == 0)
      QSKIP("root overrides permission bits; ctest repeats this case without that power");
    Forms forms;
    AnsweredSaveDialog dialog(path);
    RecordedBoxes boxes;
    forms.form1.Leer1->trigger();
    QCOMPARE(boxes.boxes.size(), std::size_t{1});
    QCOMPARE(boxes.boxes[0].text, QStringLiteral("File access denied."));
    QCOMPARE(ReadAll(path), QByteArray("contenido anterior"));
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
};

HIPOTECA_UI_TEST(ExportTest, "export")
#include "export_test.moc"
