// SPDX-License-Identifier: GPL-3.0-or-later
// Test doubles for the modal boxes and the save dialog: each records what it
// was asked and answers without a screen, for as long as it lives.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/dialogs.h"

namespace hipoteca {

class RecordedBoxes {
 public:
  RecordedBoxes()
      : previous_(SetMessageBoxFunction([this](const MessageBoxRequest& box) {
          if (on_box) on_box(box);
          boxes.push_back(box);
        })) {}
  ~RecordedBoxes() { SetMessageBoxFunction(previous_); }
  RecordedBoxes(const RecordedBoxes&) = delete;
  RecordedBoxes& operator=(const RecordedBoxes&) = delete;

  std::vector<MessageBoxRequest> boxes;
  // Runs while the box is "open", before OK.
  std::function<void(const MessageBoxRequest&)> on_box;

 private:
  MessageBoxFunction previous_;
};

class AnsweredSaveDialog {
 public:
  explicit AnsweredSaveDialog(std::optional<SaveDialogAnswer> first_answer = std::nullopt)
      : answer(std::move(first_answer)),
        previous_(SetSaveDialogFunction([this](const SaveDialogRequest& request) {
          asked.push_back(request);
          return this->answer;
        })) {}
  ~AnsweredSaveDialog() { SetSaveDialogFunction(previous_); }
  AnsweredSaveDialog(const AnsweredSaveDialog&) = delete;
  AnsweredSaveDialog& operator=(const AnsweredSaveDialog&) = delete;

  std::optional<SaveDialogAnswer> answer;  // nothing: the user cancels
  std::vector<SaveDialogRequest> asked;

 private:
  SaveDialogFunction previous_;
};

}  // namespace hipoteca
