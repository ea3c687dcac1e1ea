// A QIODevice whose bytes go to a report sink: Qt's writers (the PDF writer,
// image writers) write to a QIODevice and do not look at the result, so the
// bytes go through the report's file writer, which keeps the first failure
// for its Commit() or Close() to raise.
#pragma once

#include <QIODevice>
#include <string_view>

#include "report/file_writer.h"

namespace hipoteca {

class SinkDevice : public QIODevice {
 public:
  explicit SinkDevice(ReportSink& sink) : sink_(sink) { open(QIODevice::WriteOnly); }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char* data, qint64 size) override {
    sink_.Write(std::string_view(data, static_cast<std::size_t>(size)));
    return size;
  }

 private:
  ReportSink& sink_;
};

}  // namespace hipoteca
