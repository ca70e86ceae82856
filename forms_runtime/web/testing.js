// The test drivers' side in the page: presses, keys and closes given as DOM events at the elements
// the browser finds there, with what the browser itself would do next (focus, click), since
// untrusted events do nothing by themselves.
var QuorbDrivers = {
  section: function (formId) {
    var client = QuorbPage.nodeOf(formId);
    return client ? client.form : null;
  },
  usable: function (formId) {
    var section = QuorbDrivers.section(formId);
    return !!section && !section.hidden && QuorbDrivers.enabled(formId);
  },
  mouse: function (target, type, init) {
    var event = new MouseEvent(type, Object.assign({bubbles: true, cancelable: true, composed: true, view: window}, init));
    return target.dispatchEvent(event);
  },
  // The browser's number for a button the program names by its Button value.
  browserButton: function (button) {
    var Button = QuorbCodes.button;
    return button === Button.left ? 0 : button === Button.right ? 2 : button === Button.middle ? 1 : -1;
  },
  // One press and release at a pixel of a form's client area.
  press: function (formId, x, y, button, shift, second) {
    if (!QuorbDrivers.usable(formId)) return;
    var at = QuorbPage.nodeOf(formId).getBoundingClientRect();
    if (x < 0 || y < 0 || x >= at.width || y >= at.height) return;
    var clientX = at.left + x + 0.5;
    var clientY = at.top + y + 0.5;
    var target = document.elementFromPoint(clientX, clientY);
    if (!target) return;
    var which = QuorbDrivers.browserButton(button);
    var Shift = QuorbCodes.shift;
    var init = {clientX: clientX, clientY: clientY, button: which, buttons: button, detail: second ? 2 : 1,
                shiftKey: !!(shift & Shift.shift), ctrlKey: !!(shift & Shift.ctrl), altKey: !!(shift & Shift.alt)};
    var taken = QuorbDrivers.mouse(target, 'mousedown', init);
    var focusable = target.closest('textarea, input, button');
    if (which === 0 && taken && focusable) focusable.focus();
    QuorbDrivers.mouse(target, 'mouseup', init);
    if (which === 0 && !second) QuorbDrivers.mouse(target, 'click', init);
    if (which === 2) QuorbDrivers.mouse(target, 'contextmenu', init);
  },
  type: function (id, text) {
    var box = QuorbPage.nodeOf(id);
    box.focus();
    box.value += text;
    box.dispatchEvent(new Event('input', {bubbles: true}));
  },
  // A key pressed and released where the focus is, inside the form: the browser's name of the key, and
  // whether Shift is held.
  key: function (formId, key, shift) {
    if (!QuorbDrivers.usable(formId)) return;
    var target = document.activeElement;
    if (!target || !QuorbDrivers.section(formId).contains(target)) return;
    var options = {key: key, code: key, shiftKey: !!shift, bubbles: true, cancelable: true, composed: true};
    target.dispatchEvent(new KeyboardEvent('keydown', options));
    target.dispatchEvent(new KeyboardEvent('keyup', options));
  },
  // Closes the message box that is open as the user would: by OK, Escape or its close button (a
  // QuorbCodes.boxClosed).
  closeBox: function (how) {
    var dialog = document.querySelector('dialog.message-box[open]');
    if (!dialog) return;
    if (how === QuorbCodes.boxClosed.ByOk) dialog.querySelector('.ok').click();
    else if (how === QuorbCodes.boxClosed.ByFrame) dialog.querySelector('.title-strip .close').click();
    else dialog.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape', bubbles: true}));
  },
  // The next test's page: a new, empty desktop, which places its windows and counts its presses from
  // the start, as a fresh page's does.
  freshDesktop: function () {
    var desktop = QuorbPage.desktop();
    desktop.replaceWith(desktop.cloneNode(false));
  },
  closeByFrame: function (formId) {
    var section = QuorbDrivers.section(formId);
    if (section && !section.hidden) section.querySelector('.title-strip .close').click();
  },
  clientArea: function (formId) {
    var at = QuorbPage.nodeOf(formId).getBoundingClientRect();
    var desk = document.getElementById('desktop').getBoundingClientRect();
    return [Math.round(at.left - desk.left), Math.round(at.top - desk.top), Math.round(at.width), Math.round(at.height)];
  },
  visible: function (formId) {
    var section = QuorbDrivers.section(formId);
    return !!section && section.isConnected && !section.hidden;
  },
  // A disabled window is marked so at once, and made inert a little later (QuorbPage.setEnabled).
  enabled: function (formId) {
    var section = QuorbDrivers.section(formId);
    return !!section && !section.inert && !section.classList.contains('disabled');
  },
};
