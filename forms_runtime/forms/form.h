// A top-level window of the program, declared as a class whose members are its controls.
#pragma once

#include <string>
#include <vector>

#include "forms/controls.h"

namespace forms {

struct FormProps {
  std::string caption;
  int clientWidth = 0;   // twips
  int clientHeight = 0;  // twips
  Color backColor = colors::buttonFace;
  std::string icon;  // the name of the icon among the program's pictures
  // A screen reader reads the whole form out when it is shown, as it reads an alert: every text in
  // it, then the control with the focus.
  bool readInFull = false;
};

class Form : public Container {
 public:
  Form(std::string name, FormProps props);
  ~Form() override;

  const FormProps& props() const { return props_; }
  Color backColor() const override { return props_.backColor; }
  PixelRect clientPixels() const;
  const std::vector<Menu*>& menus() const { return menus_; }

  // The outer position of the window on the screen, frame included; writing moves it at once.
  // Properties keep their one name for reading, Top(), and for writing, Top(value).
  Twips Top() const;
  Twips Left() const;
  void Top(Twips top);
  void Left(Twips left);

  bool Enabled() const { return enabled_; }
  void Enabled(bool enabled);

  // Shows the menu at the pointer and returns after a choice, whose Click has then run, or dismissal.
  void PopupMenu(Menu& menu);
  // Shows the menu with its top-left corner at (X, Y) of the client area in twips and its first item
  // current, as a menu opened from a key is.
  void PopupMenu(Menu& menu, Twips X, Twips Y);

  // The focusable controls in tab order; the first takes the focus when the form is shown.
  std::vector<Control*> tabOrder() const;

  // Runs once after the form and its native windows exist, before it is shown.
  virtual void Form_Load() {}
  // Runs when the form is unloaded, by the program or through its window frame.
  virtual void Form_Unload() {}

  MouseDownHandler MouseDown;

  bool shown() const { return shown_; }

 private:
  friend class Menu;
  friend void show(Form&);
  friend void unload(Form&);
  void runChoice(Menu& menu, int chosen);
  FormProps props_;
  std::vector<Menu*> menus_;
  bool enabled_ = true;
  bool shown_ = false;
};

}  // namespace forms
