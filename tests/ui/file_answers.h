// SPDX-License-Identifier: GPL-3.0-or-later
// Test doubles for the question before unsaved work is lost and for the
// open dialog (platform/files.h): each records what it was asked and
// answers without a screen, for as long as it lives.
#pragma once

#include <QString>
#include <optional>
#include <vector>

#include "platform/files.h"

namespace hipoteca {

class AnsweredQuestions {
 public:
  explicit AnsweredQuestions(UnsavedAnswer first_answer)
      : answer(first_answer), previous_(SetUnsavedQuestionFunction([this](const UnsavedQuestion& question) {
          asked.push_back(question);
          return answer;
        })) {}
  ~AnsweredQuestions() { SetUnsavedQuestionFunction(previous_); }
  AnsweredQuestions(const AnsweredQuestions&) = delete;
  AnsweredQuestions& operator=(const AnsweredQuestions&) = delete;

  UnsavedAnswer answer;
  std::vector<UnsavedQuestion> asked;

 private:
  UnsavedQuestionFunction previous_;
};

class AnsweredOpenDialog {
 public:
  explicit AnsweredOpenDialog(std::optional<QString> first_answer = std::nullopt)
      : answer(std::move(first_answer)), previous_(SetOpenDialogFunction([this](const OpenDialogRequest& request) {
          asked.push_back(request);
          return answer;
        })) {}
  ~AnsweredOpenDialog() { SetOpenDialogFunction(previous_); }
  AnsweredOpenDialog(const AnsweredOpenDialog&) = delete;
  AnsweredOpenDialog& operator=(const AnsweredOpenDialog&) = delete;

  std::optional<QString> answer;  // nothing: the user cancels
  std::vector<OpenDialogRequest> asked;

 private:
  OpenDialogFunction previous_;
};

}  // namespace hipoteca
