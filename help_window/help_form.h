// Help: how to use the ball; the main window stays locked while it is open.
#pragma once

#include "forms/controls.h"
#include "forms/form.h"

class Help : public forms::Form {
 public:
  // The window that Help locks; it is enabled again when Help closes.
  explicit Help(forms::Form& main);

  void Form_Unload() override;
  void cmdBack_Click();

  forms::Frame Frame1{*this, "Frame1", {0, 0, 2775, 1575}, {.caption = "Please Read:", .tabIndex = 0}};
  forms::Label Label1{Frame1,
                      "Label1",
                      {120, 360, 2535, 1095},
                      {.caption = "Welcome to the Quorb by ZORVIX! To use this magical tool, simply ask a question "
                                  "out loud then click anywhere on the enchanted Quorb. It will reveal your destiny!!!",
                       .tabIndex = 1}};
  forms::CommandButton cmdBack{*this, "cmdBack", {2760, 120, 615, 1455}, {.caption = "Back", .tabIndex = 2}};

 private:
  forms::Form& main_;
};
