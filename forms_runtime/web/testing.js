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
  // One press and release at a pixel of a form's client area.
  press: function (formId, x, y, button, shift, second) {
    if (!QuorbDrivers.usable(formId)) return;
    var at = QuorbPage.nodeOf(formId).getBoundingClientRect();
    if (x < 0 || y < 0 || x >= at.width || y >= at.height) return;
    var clientX = at.left + x + 0.5;
    var clientY = at.top + y + 0.5;
    var target = document.elementFromPoint(clientX, clientY);
    if (!target) return;
    var which = {1: 0, 2: 2, 4: 1}[button];
    var init = {clientX: clientX, clientY: clientY, button: which, buttons: button, detail: second ? 2 : 1,
                shiftKey: !!(shift & 1), ctrlKey: !!(shift & 2), altKey: !!(shift & 4)};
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
  // A key pressed and released where the focus is, inside the form.
  key: function (formId, which) {
    if (!QuorbDrivers.usable(formId)) return;
    var target = document.activeElement;
    if (!target || !QuorbDrivers.section(formId).contains(target)) return;
    var init = [{key: 'Enter', code: 'Enter'}, {key: 'ContextMenu', code: 'ContextMenu'},
                {key: 'F10', code: 'F10', shiftKey: true}][which];
    var options = Object.assign({bubbles: true, cancelable: true, composed: true}, init);
    target.dispatchEvent(new KeyboardEvent('keydown', options));
    target.dispatchEvent(new KeyboardEvent('keyup', options));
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
