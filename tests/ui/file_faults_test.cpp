// SPDX-License-Identifier: GPL-3.0-or-later
// Every file the windows write but the panels' text report, failing at each
// point of its writing (its first write, one half-way, its last, the sync
// and the rename): the older file of that name is whole afterwards, no
// hidden file stays beside it, and the failure is told (in Spanish for the
// simulator's files). And a PDF to a device that fails stops at the first
// page it lost.
//
// The disk's fsync and rename are this program's own here: they pass each
// call on to the system, or fail it when a test asks (a disk that cannot
// keep the bytes, a rename the file system refuses).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "answers.h"
#include "forms.h"
#include "platform/pdf_export.h"
#include "platform/printer.h"
#include "platform/progress.h"
#include "report/file_writer.h"
#include "report/loan_chart_data.h"
#include "simulator/loan_report_pdf.h"
#include "test_classes.h"
#include "ui/grafico.h"
#include "ui/simulador.h"

namespace {

int g_fsync_errno = 0;   // set: fsync fails with it
int g_rename_errno = 0;  // set: rename fails with it

}  // namespace

extern "C" int fsync(int fd) {
  if (g_fsync_errno != 0) {
    errno = g_fsync_errno;
    return -1;
  }
  return static_cast<int>(syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to) {
  if (g_rename_errno != 0) {
    errno = g_rename_errno;
    return -1;
  }
  return static_cast<int>(syscall(SYS_rename, from, to));
}

using namespace hipoteca;

namespace {

QByteArray FileBytes(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return "<missing>";
  return file.readAll();
}

// Where a save fails: a write (the one that reaches byte `limit` of the
// file, under a file size limit), the sync before the rename, or the rename.
struct FailurePoint {
  QString name;
  rlim_t limit = RLIM_INFINITY;
  int fsync_errno = 0;
  int rename_errno = 0;
};

// The points of a file of `size` bytes: its first write, one half-way
// through it, its last write, its sync and its rename.
std::vector<FailurePoint> PointsOf(qint64 size) {
  return {{QStringLiteral("first write"), 0},
          {QStringLiteral("half-way"), static_cast<rlim_t>(size / 2)},
          {QStringLiteral("last write"), static_cast<rlim_t>(size - 1)},
          {QStringLiteral("sync"), RLIM_INFINITY, EIO, 0},
          {QStringLiteral("rename"), RLIM_INFINITY, 0, EIO}};
}

// Runs `save` failing at `point`.
void SaveFailingAt(const FailurePoint& point, const std::function<void()>& save) {
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit limited = saved;
  limited.rlim_cur = point.limit;
  setrlimit(RLIMIT_FSIZE, &limited);
  g_fsync_errno = point.fsync_errno;
  g_rename_errno = point.rename_errno;
  save();
  g_fsync_errno = 0;
  g_rename_errno = 0;
  setrlimit(RLIMIT_FSIZE, &saved);
}

TForm4* SimulatorOf(TForm1& form) {
  form.SimuladordeHipoteca1->trigger();
  QCoreApplication::processEvents();
  return form.Form4;
}

}  // namespace

class FileFaultsTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    // As the program sets it up at start: a write past a size limit fails.
    IgnoreFileSizeSignal();
  }

  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
  }

  // Each file kind saved once whole, then over an older file failing at each
  // point: one error box each time, the older file whole, nothing beside it.
  void everyFileKeepsTheOlderOneAtEveryFailure() {
    Forms forms;
    TForm1& f = forms.form1;
    f.Edit1->setText("100000");
    f.Edit2->setText("5");
    f.Edit3->setText("25");
    f.Button1->click();
    f.GraficodelaLenguetaActiva1->trigger();
    QVERIFY(f.Form3 != nullptr);
    TForm4* s = SimulatorOf(f);
    s->Entrada->SetForm({.capital = "100000", .term = "1", .tin = "3"});
    s->Entrada->ButtonCalcular->click();
    s->TabsResultados->setCurrentWidget(s->TabGrafico);
    QCoreApplication::processEvents();

    const struct {
      const char* name;
      bool spanish;  // the simulator's: its failures in Spanish
      QAbstractButton* button;
      QAction* entry;
    } kinds[] = {
        {"grafico.png", false, f.Form3->Button1, nullptr},
        {"grafico.svg", false, f.Form3->Button1, nullptr},
        {"pagos.pdf", false, nullptr, f.ExportarLenguetaActivaaPDF1},
        {"cuadro.csv", true, s->ButtonExportarCsv, nullptr},
        {"informe.pdf", true, s->ButtonExportarPdf, nullptr},
        {"prestamo.png", true, s->TabGrafico->ButtonGuardarImagen, nullptr},
        {"prestamo.svg", true, s->TabGrafico->ButtonGuardarImagen, nullptr},
    };
    const QByteArray older = "the older file, whole";
    for (const auto& kind : kinds) {
      const QString path = dir_->filePath(QString::fromLatin1(kind.name));
      const auto save = [&kind] {
        if (kind.entry != nullptr) {
          kind.entry->trigger();
        } else {
          kind.button->click();
        }
      };
      AnsweredSaveDialog dialog(path);
      RecordedBoxes boxes;
      save();
      QVERIFY2(boxes.boxes.empty(), kind.name);
      const qint64 size = QFileInfo(path).size();
      QVERIFY2(size > 200, kind.name);

      for (const FailurePoint& point : PointsOf(size)) {
        const QString where = QString::fromLatin1(kind.name) + QStringLiteral(", ") + point.name;
        QFile::remove(path);
        {
          QFile file(path);
          QVERIFY(file.open(QIODevice::WriteOnly));
          file.write(older);
        }
        boxes.boxes.clear();
        SaveFailingAt(point, save);
        const bool written = point.limit != RLIM_INFINITY;
        const QString expected =
            kind.spanish ? QStringLiteral("No se pudo guardar «%1»: %2.")
                               .arg(QString::fromLatin1(kind.name),
                                    written ? QStringLiteral("supera el límite de tamaño de fichero")
                                            : QStringLiteral("falló la escritura en el disco"))
                         : written ? QStringLiteral("I/O error 223.")
                                   : QStringLiteral("I/O error 1117.");
        QVERIFY2(boxes.boxes.size() == 1, qPrintable(where));
        QVERIFY2(boxes.boxes[0].text == expected, qPrintable(where + QStringLiteral(": ") + boxes.boxes[0].text));
        QVERIFY2(FileBytes(path) == older, qPrintable(where));
        QVERIFY2(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden | QDir::System) ==
                     QStringList{QString::fromLatin1(kind.name)},
                 qPrintable(where));
      }
      QFile::remove(path);
    }
  }

  // A PDF to a device that takes nothing (a full disk) stops at the first
  // page: the pages after it are never drawn. So does one whose file reaches
  // a size limit part-way, well before its last page.
  void pagedExportsStopAtTheFirstFailedPage() {
    Forms forms;
    TForm1& f = forms.form1;
    f.Edit4->setText("100000");
    f.Edit5->setText("5");
    f.Edit6->setText("50");  // 600 months: a dozen pages
    f.Button3->click();
    f.TabControl1->Bar()->setCurrentIndex(1);
    const PanelSnapshot panel = f.ActivePanel();
    QCOMPARE(panel.tab_index, 1);

    TForm4* s = SimulatorOf(f);
    s->Entrada->SetForm({.capital = "100000", .term = "40", .tin = "3"});
    s->Entrada->ButtonCalcular->click();
    const loan::Offer& offer = s->Document().Current()->offer;
    const NamedLoan named{offer.name, &offer.result};
    const LoanChart chart = BuildLoanChart({named}, named);

    const std::vector<std::pair<QString, std::function<void(const std::string&, WorkProgress&)>>> exports = {
        {QStringLiteral("panel"),
         [&](const std::string& path, WorkProgress& progress) {
           WritePanelPdf(panel, DefaultPrinterFont(), path, &progress);
         }},
        {QStringLiteral("loan report"),
         [&](const std::string& path, WorkProgress& progress) {
           WriteLoanReportPdf({&offer}, chart, QDate(2026, 3, 14), path, &progress);
         }},
    };
    for (const auto& entry : exports) {
      const QString& what = entry.first;
      const auto& write = entry.second;
      WorkProgress full(QStringLiteral("Exportando a PDF"));
      try {
        write("/dev/full", full);
        QFAIL(qPrintable(what + QStringLiteral(": no failure")));
      } catch (const FileError& error) {
        QCOMPARE(error.code(), 112);
      }
      QVERIFY2(full.StepsDone() <= 1, qPrintable(what + QStringLiteral(": ") + QString::number(full.StepsDone())));

      // The whole, then the same under a limit of a quarter of its bytes.
      const QString whole_path = dir_->filePath("entero.pdf");
      WorkProgress whole(QStringLiteral("Exportando a PDF"));
      write(whole_path.toStdString(), whole);
      QVERIFY2(whole.StepsDone() >= 8, qPrintable(what + QStringLiteral(": ") + QString::number(whole.StepsDone())));
      WorkProgress limited(QStringLiteral("Exportando a PDF"));
      const auto quarter = static_cast<rlim_t>(QFileInfo(whole_path).size() / 4);
      SaveFailingAt({QStringLiteral("a quarter in"), quarter}, [&] {
        try {
          write(dir_->filePath("limitado.pdf").toStdString(), limited);
          QFAIL(qPrintable(what + QStringLiteral(": no failure under the limit")));
        } catch (const FileError& error) {
          QCOMPARE(error.code(), 223);
        }
      });
      QVERIFY2(limited.StepsDone() < whole.StepsDone() / 2,
               qPrintable(what + QStringLiteral(": %1 of %2 pages").arg(limited.StepsDone()).arg(whole.StepsDone())));
      QVERIFY(!QFile::exists(dir_->filePath("limitado.pdf")));
    }
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
};

HIPOTECA_UI_TEST(FileFaultsTest, "file_faults")
#include "file_faults_test.moc"
