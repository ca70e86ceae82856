// Back, or closing the window, destroys Help and unlocks the main window.
#include "help_window/help_form.h"

#include "forms/runtime.h"

Help::Help(forms::Form& main)
    : forms::Form("Help", {.caption = "Help on the Quorb",
                           .clientWidth = 3405,
                           .clientHeight = 1635,
                           .backColor = forms::colors::buttonFace,
                           .icon = "quorb",
                           .readInFull = true}),
      main_(main) {
  cmdBack.Click = forms::handler(this, &Help::cmdBack_Click);
}

// Runs for Back and for a close through the frame alike.
void Help::Form_Unload() { main_.Enabled(true); }

// Form_Unload enables Main; after unload nothing of Help may be touched, since the object may be gone.
void Help::cmdBack_Click() { forms::unload(*this); }
