// The page side of the web backend: the DOM of the forms and their controls, and the queue of input
// for the program (paint.js paints, menu.js and message_box.js show the modal parts). The program pulls input from the queue (QuorbPage.nextEvent)
// at its own pace, as a desktop program pulls messages, so that no handler ever runs inside a DOM
// listener and a shake, a menu or a box can wait for the browser without unwinding a second time.
var QuorbPage = (function () {
  'use strict';

  // What the queue carries, in the order of the fields the program reads (see forms_runtime/web/page_codes.h).
  var Event = QuorbCodes.event;
  var Key = QuorbCodes.key;

  var queue = [];
  var waiting = null;  // the program's resolve while it waits for input
  var nodes = new Map();  // id -> the DOM element of a control or form
  var topmost = 0;  // the stacking order of the window in front
  // A window's frame around its client area, in CSS px: the border and the title strip.
  var frame = {border: 1, strip: 24};
  var lastPointer = {x: 0, y: 0};
  var lastRightPress = -Infinity;  // when the right button last went down on a container
  // The gap that placement leaves at the desktop's edges, in CSS px: wider than a shake's step, so that a
  // window kept in view shakes inside the page and the page's scrolling range stays as it was.
  var margin = 8;
  var placementDue = false;  // the viewport changed while the program was busy (a shake)
  // The desktop's limits for a double-click where the browser does not tell (see countPress): the time
  // in ms, and the distance in CSS px either way from the first press.
  var doubleClick = {time: 500, distance: 2};
  // What each desktop keeps of its windows and presses: how many windows the default placement has put
  // on it, and the press before (see countPress). A new desktop starts from nothing.
  var kept = new WeakMap();
  function keptOf(d) {
    if (!kept.has(d)) kept.set(d, {placed: 0, lastPress: null});
    return kept.get(d);
  }

  var started = false;  // the page's listeners are in (start)
  var idle = [];  // what waits until the program next asks for input
  var announced = null;  // the text the live region is about to be given

  function post(event) {
    queue.push(event);
    if (waiting) {
      var resolve = waiting;
      waiting = null;
      resolve();
    }
  }

  // The page's area the windows live in (index.html, and each test suite's page).
  function desktop() { return document.getElementById('desktop'); }

  var Shift = QuorbCodes.shift;
  function shiftOf(e) {
    return (e.shiftKey ? Shift.shift : 0) | (e.ctrlKey ? Shift.ctrl : 0) | (e.altKey ? Shift.alt : 0);
  }
  // The program's Button value for each of the browser's buttons.
  var buttons = {0: QuorbCodes.button.left, 2: QuorbCodes.button.right, 1: QuorbCodes.button.middle};

  // System colours as the standard scheme has them, which the program gives beside each one; in the
  // browser's forced colours (a high-contrast theme) the user's own.
  var system = QuorbCodes.systemColour;
  var forcedColours = {};
  var forcedNames = {windowBackground: 'Canvas', windowText: 'CanvasText', titleBarText: 'CanvasText',
                     highlightText: 'HighlightText', buttonFace: 'ButtonFace', buttonText: 'ButtonText'};
  Object.keys(forcedNames).forEach(function (name) { forcedColours[system.index[name]] = forcedNames[name]; });
  var forcedQuery = null;  // the browser's forced colours, asked of one query that follows them
  function css(value, standard) {
    if ((value & system.flag) && (forcedQuery = forcedQuery || window.matchMedia('(forced-colors: active)')).matches) {
      var name = forcedColours[value & system.indexMask];
      if (name) return name;
    }
    var rgb = standard >>> 0;
    return 'rgb(' + (rgb & 0xff) + ',' + ((rgb >> 8) & 0xff) + ',' + ((rgb >> 16) & 0xff) + ')';
  }

  // The part of the desktop in view, in the desktop's own coordinates (those of the windows' positions).
  function viewOf(d) { return {left: d.scrollLeft, top: d.scrollTop, width: d.clientWidth, height: d.clientHeight}; }

  // Where a window of the size goes on one axis to be in view: wholly inside the part in view, a margin
  // from its edges, where it fits; else over the whole of that part. Never past the desktop's near
  // edge, where no scrolling reaches.
  function within(at, size, start, length) {
    var low = start + margin;
    var high = start + length - margin - size;
    var to = high >= low ? Math.min(Math.max(at, low), high) : Math.min(Math.max(at, high), low);
    return Math.max(margin, Math.round(to));
  }

  // The desktop scrolls as far as its windows lie, a margin past each. Set as windows are placed, not as
  // the program moves them, so that a shake leaves the range as it was.
  function updateExtent() {
    var d = desktop();
    if (!d) return;
    var extent = d.querySelector(':scope > .extent');
    if (!extent) {
      extent = document.createElement('div');
      extent.className = 'extent';
      d.appendChild(extent);
    }
    var right = 0;
    var bottom = 0;
    Array.prototype.forEach.call(d.querySelectorAll('section.form:not([hidden])'), function (section) {
      var at = api.positionOf(section);
      right = Math.max(right, at[0] + section.outerSize[0] + margin);
      bottom = Math.max(bottom, at[1] + section.outerSize[1] + margin);
    });
    extent.style.width = right + 'px';
    extent.style.height = bottom + 'px';
  }

  // Whether a press is the second of a double-click, as the desktop counts them: it comes within the
  // double-click time and distance of the press before, with the same button, and that press was not
  // itself the second of one (so a third press is a press again). The browser's count of presses
  // (detail) knows the system's time and distance: 2 or more is within them. A browser whose count
  // starts again after three (Chromium's does) leaves the next press open, and the desktop's limits
  // decide it.
  function countPress(e) {
    var desk = keptOf(desktop());
    var before = desk.lastPress;
    var near = false;
    if (before && before.button === e.button) {
      near = e.detail >= 2 || (before.detail >= 3 && e.timeStamp - before.time <= doubleClick.time &&
                               Math.abs(e.screenX - before.x) <= doubleClick.distance &&
                               Math.abs(e.screenY - before.y) <= doubleClick.distance);
    }
    desk.lastPress = {event: e, button: e.button, detail: e.detail, time: e.timeStamp, x: e.screenX, y: e.screenY,
                      second: near && !before.second};
  }

  // A window locked by the program: disabled at once, inert a moment later (see setEnabled).
  function locked(section) { return section.inert || section.classList.contains('disabled'); }

  // A press keeps the keyboard focus in the window on top, as on a desktop: a press on a control that
  // takes the focus gives it the focus; one elsewhere on a window (its surface, its title strip)
  // makes it the active window, whose control that had the focus has it again; one on a locked window,
  // which lets no press through, or on the page's background leaves the focus where it was.
  function keepFocus(e) {
    var target = e.target;
    if (!target.closest || target.closest('.menu-cover, dialog')) return;
    var control = target.closest('textarea[data-control], input[data-control], button[data-control]');
    if (control && !control.disabled) return;
    var d = desktop();
    // The desktop's own scroll bars are left to the browser.
    if (target === d && (e.offsetX >= d.clientWidth || e.offsetY >= d.clientHeight)) return;
    e.preventDefault();
    var section = target.closest('section.form');
    if (section && !locked(section)) api.activate(section);
    else if (!document.activeElement || document.activeElement === document.body) api.activateTopmost();
  }

  // Tab and Shift+Tab go round the controls of the active window in their tab order, and never leave it.
  function cycleFocus(e) {
    if (e.key !== 'Tab' || e.ctrlKey || e.altKey || e.metaKey || e.defaultPrevented) return;
    var active = document.activeElement;
    var owner = active && active.closest && active.closest('section.form, dialog[open]');
    if (!owner) owner = api.topmost();
    if (!owner) return;
    var order = Array.prototype.filter.call(owner.querySelectorAll('textarea, input, button, [tabindex]'), function (c) {
      return c.tabIndex >= 0 && !c.disabled && !c.closest('[inert], section.form.disabled') && c.getClientRects().length > 0;
    });
    // Positive tab indices first, in their order, then the rest as they come (a sort that keeps ties).
    order.sort(function (a, b) { return (a.tabIndex || Infinity) - (b.tabIndex || Infinity); });
    if (!order.length) return;
    e.preventDefault();
    var at = order.indexOf(active);
    var next = at < 0 ? (e.shiftKey ? order.length - 1 : 0) : (at + (e.shiftKey ? order.length - 1 : 1)) % order.length;
    order[next].focus({preventScroll: true});
  }

  var api = {
    Event: Event,

    // --- the queue ---
    nextEvent: function () {
      // Windows are placed again between the program's handlers, never in the middle of a shake.
      if (placementDue) api.keepAllInView();
      idle.splice(0).forEach(function (then) { then(); });
      if (queue.length) return Promise.resolve(queue.shift());
      return new Promise(function (resolve) { waiting = resolve; }).then(function () { return queue.shift(); });
    },
    pollEvent: function () { return queue.length ? queue.shift() : null; },
    post: post,
    // Runs then once the browser has drawn a frame with the focus where it is now, has told screen
    // readers where it went, and they have had a moment to ask about it.
    afterFocusHeard: function (then) {
      requestAnimationFrame(function () { requestAnimationFrame(function () { setTimeout(then, 200); }); });
    },
    // Runs then when the program next asks for input: once what the input before asked for is done.
    whenIdle: function (then) { idle.push(then); },

    desktop: desktop,

    // --- start ---
    // The page's listeners, once, and the pictures for the screen's scale: a promise of their arrival.
    start: function () {
      if (started) return api.picturesReady();
      started = true;
      document.addEventListener('mousedown', function (e) {
        lastPointer = {x: e.clientX, y: e.clientY};
        countPress(e);
        keepFocus(e);
      }, true);
      // Where the focus came from last: the keyboard shows it, a pointer does not (as :focus-visible).
      var root = document.documentElement;
      root.dataset.focusFrom = 'pointer';
      document.addEventListener('keydown', function () { root.dataset.focusFrom = 'keyboard'; }, true);
      document.addEventListener('pointerdown', function () { root.dataset.focusFrom = 'pointer'; }, true);
      document.addEventListener('keydown', cycleFocus);
      // Whatever moved it (a browser's own Tab with a key it does not name, say), the focus never rests in
      // a locked window: it goes back to the window on top.
      document.addEventListener('focusin', function (e) {
        var section = e.target.closest && e.target.closest('section.form');
        if (!section || !locked(section)) return;
        var back = e.relatedTarget && e.relatedTarget.closest && e.relatedTarget.closest('section.form');
        if (back && !locked(back)) e.relatedTarget.focus({preventScroll: true});
        else api.activateTopmost();
      }, true);
      window.addEventListener('resize', function () {
        placementDue = true;
        if (waiting) api.keepAllInView();
      });
      // The browser's own menu never opens on the program's surfaces; a text box without keys of the
      // program's (the answer box) keeps its own editing menu, as on the desktop.
      document.addEventListener('contextmenu', function (e) {
        var control = e.target.closest && e.target.closest('[data-control]');
        if (control && control.matches('textarea, input') && !control.dataset.keys) return;
        e.preventDefault();
      });
      return api.loadPictures();
    },
    // The start without a wait where the pictures are already in (the page asked for them from its first
    // script): whether they are.
    startNow: function () {
      api.start().catch(function () {});
      return api.picturesLoaded();
    },

    // --- forms and controls ---
    createForm: function (id, name, caption, width, height, icon) {
      var section = document.createElement('section');
      section.className = 'form';
      section.dataset.form = name;
      section.hidden = true;
      section.style.borderWidth = frame.border + 'px';
      section.outerSize = [width + 2 * frame.border, height + frame.strip + 2 * frame.border];
      var strip = api.titleStrip(caption, 'caption-' + id, icon, function () { post([Event.Close, id]); });
      strip.style.height = frame.strip + 'px';
      strip.addEventListener('mousedown', function (e) { api.dragByStrip(section, e); });
      // A press anywhere on a window brings it to the front.
      section.addEventListener('mousedown', function () { api.raise(section); }, true);
      section.appendChild(strip);
      section.setAttribute('aria-labelledby', 'caption-' + id);
      // Coming back to a form returns the focus to the control that had it, as a window does.
      section.addEventListener('focusin', function (e) { if (!locked(section)) section.lastFocus = api.focusHome(e.target); });
      var client = api.container(id, name, 0, 0, width, height);
      client.classList.add('client');
      section.appendChild(client);
      nodes.set(id, client);
      client.form = section;
      desktop().appendChild(section);
    },

    // A window's title strip: its icon, its caption and its close button.
    titleStrip: function (caption, captionId, icon, onClose) {
      var strip = document.createElement('div');
      strip.className = 'title-strip';
      if (icon) {
        var image = document.createElement('img');
        image.className = 'icon';
        image.src = 'quorb.png';
        image.alt = '';
        strip.appendChild(image);
      }
      var title = document.createElement('span');
      title.className = 'caption';
      title.id = captionId;
      title.textContent = caption;
      strip.appendChild(title);
      var close = document.createElement('button');
      close.className = 'close';
      close.type = 'button';
      close.tabIndex = -1;
      close.setAttribute('aria-label', 'Close');
      close.textContent = '\u00d7';
      close.addEventListener('click', onClose);
      strip.appendChild(close);
      return strip;
    },

    // A window-like panel moves by its title strip, as a window moves by its title bar.
    dragByStrip: function (section, e) {
      if (e.button !== 0 || e.target.closest('button')) return;
      e.preventDefault();
      var at = api.positionOf(section);
      var from = {x: e.clientX - at[0], y: e.clientY - at[1]};
      var move = function (m) {
        var view = viewOf(desktop());
        section.style.left = within(m.clientX - from.x, section.outerSize[0], view.left, view.width) + 'px';
        section.style.top = within(m.clientY - from.y, section.outerSize[1], view.top, view.height) + 'px';
      };
      var up = function () {
        document.removeEventListener('mousemove', move);
        document.removeEventListener('mouseup', up);
        updateExtent();
      };
      document.addEventListener('mousemove', move);
      document.addEventListener('mouseup', up);
    },

    // A container's element: the canvas its window-less controls are painted on, the elements that
    // stand for them to a screen reader, and its windowed children. Presses on its own surface go to
    // the program with the pixel they landed on.
    container: function (id, name, left, top, width, height) {
      var element = document.createElement('div');
      element.className = 'container';
      element.dataset.control = name;
      api.place(element, left, top, width, height);
      var canvas = document.createElement('canvas');
      canvas.setAttribute('aria-hidden', 'true');
      element.appendChild(canvas);
      var described = document.createElement('div');
      described.className = 'elements';
      element.appendChild(described);
      element.addEventListener('mousedown', function (e) {
        if (e.target.closest('[data-control]') !== element) return;
        // Nothing on the surface takes the focus or selects text, and the middle button does not scroll.
        e.preventDefault();
        // The second press of a double-click is not a press.
        var press = keptOf(desktop()).lastPress;
        if ((press && press.event === e && press.second) || !(e.button in buttons)) return;
        if (e.button === 2) lastRightPress = e.timeStamp;
        pressed(e, buttons[e.button]);
      });
      // A touch screen has no right button: holding a finger on the surface asks for the menu, and is
      // taken as the right press there. A right press's own menu event comes just after the press.
      element.addEventListener('contextmenu', function (e) {
        if (e.target.closest('[data-control]') !== element || e.timeStamp - lastRightPress < 1000) return;
        pressed(e, buttons[2]);
      });
      var pressed = function (e, button) {
        var at = element.getBoundingClientRect();
        post([Event.MouseDown, id, Math.floor(e.clientX - at.left), Math.floor(e.clientY - at.top), button, shiftOf(e)]);
      };
      return element;
    },

    place: function (element, left, top, width, height) {
      element.layoutSize = [width, height];
      element.style.left = left + 'px';
      element.style.top = top + 'px';
      element.style.width = width + 'px';
      element.style.height = height + 'px';
    },

    addChild: function (parentId, id, element, order) {
      element.style.zIndex = String(order);
      nodes.get(parentId).appendChild(element);
      nodes.set(id, element);
      element.addEventListener('focusin', function (e) {
        if (e.target === element) post([Event.FocusIn, id]);
      });
    },

    pictureBox: function (parentId, id, name, left, top, width, height, order) {
      var element = api.container(id, name, left, top, width, height);
      api.addChild(parentId, id, element, order);
    },

    frame: function (parentId, id, name, caption, left, top, width, height, order) {
      var element = api.container(id, name, left, top, width, height);
      element.classList.add('frame');
      var border = document.createElement('fieldset');
      border.setAttribute('aria-hidden', 'true');
      var legend = document.createElement('legend');
      legend.textContent = caption;
      border.appendChild(legend);
      element.appendChild(border);
      element.setAttribute('role', 'group');
      element.setAttribute('aria-label', caption);
      api.addChild(parentId, id, element, order);
    },

    textBox: function (parentId, id, name, left, top, width, height, order, multiLine, border, fore, foreStd, back,
                       backStd, tabIndex, keys, mark) {
      var element = document.createElement(multiLine ? 'textarea' : 'input');
      if (!multiLine) element.type = 'text';
      element.dataset.control = name;
      element.className = 'text-box' + (border ? ' bordered' : '');
      element.spellcheck = false;
      element.autocomplete = 'off';
      element.tabIndex = tabIndex + 1;
      element.style.color = css(fore, foreStd);
      element.style.backgroundColor = css(back, backStd);
      api.place(element, left, top, width, height);
      if (keys) {
        // The keys the program acts on never reach the box itself; a key held down counts once.
        element.dataset.keys = 'program';
        element.addEventListener('keydown', function (e) {
          var key = null;
          if (e.key === 'Enter') key = Key.Return;
          else if (e.key === 'ContextMenu' || (e.key === 'F10' && e.shiftKey)) key = Key.ContextMenu;
          if (key === null) return;
          e.preventDefault();
          if (!e.repeat) post([Event.KeyDown, id, key]);
        });
      }
      api.addChild(parentId, id, element, order);
      // An unseen box shows that it has the focus as a ring around the place the program names, just
      // after it, so that the style sheet shows the ring while the box has the focus.
      if (mark) {
        var ring = document.createElement('div');
        ring.className = 'focus-mark';
        ring.setAttribute('aria-hidden', 'true');
        api.place(ring, mark[0], mark[1], mark[2], mark[3]);
        element.after(ring);
      }
    },

    commandButton: function (parentId, id, name, caption, left, top, width, height, order, tabIndex) {
      var element = document.createElement('button');
      element.type = 'button';
      element.dataset.control = name;
      element.className = 'command-button';
      element.textContent = caption;
      element.tabIndex = tabIndex + 1;
      api.place(element, left, top, width, height);
      element.addEventListener('click', function () { post([Event.Click, id]); });
      api.addChild(parentId, id, element, order);
    },

    // What a screen reader is told of a control: its role and name from the program's accessibility model.
    describe: function (id, role, name, description) {
      var element = nodes.get(id);
      if (!element) return;
      var target = element.form || element;
      if (role) target.setAttribute('role', role);
      if (name && !(element.form)) element.setAttribute('aria-label', name);
      if (description) target.setAttribute('aria-description', description);
    },

    // The window-less controls of a container, as elements a screen reader lists; a pressable one
    // is pressed through the program, as the pointer presses it.
    elements: function (id, list) {
      var element = nodes.get(id);
      if (!element) return;
      var holder = element.querySelector(':scope > .elements');
      holder.textContent = '';
      list.forEach(function (item, index) {
        var shown = document.createElement('div');
        shown.dataset.element = item.name;
        api.place(shown, item.left, item.top, item.width, item.height);
        if (item.role === 'img') {
          shown.setAttribute('role', 'img');
          shown.setAttribute('aria-label', item.label);
        } else {
          shown.textContent = item.label;
          shown.id = 'element-' + id + '-' + index;
        }
        if (item.pressable) shown.addEventListener('click', function () { post([Event.ElementPress, id, index]); });
        holder.appendChild(shown);
      });
    },

    // A form read in full as it opens: each frame's caption with the texts inside it, said once through
    // the live region; a reader names the dialog itself as the focus goes into it. Not as the
    // description of an alertdialog: one browser exposes that as a plain dialog that screen readers
    // leave unread, another as an alert read both as it appears and again as the focus lands inside.
    readInFull: function (id) {
      var element = nodes.get(id);
      if (!element) return;
      var texts = function (within) {
        return Array.prototype.map.call(within.querySelectorAll(':scope > .elements > [id]'), function (e) {
          return e.textContent;
        });
      };
      var lines = texts(element);
      element.querySelectorAll('.container').forEach(function (inner) {
        var said = texts(inner);
        var caption = inner.getAttribute('role') === 'group' ? inner.getAttribute('aria-label') : '';
        if (said.length) lines.push((caption ? caption + ' ' : '') + said.join(' '));
      });
      api.announce(api.sentences(lines));
    },

    destroy: function (id) {
      var element = nodes.get(id);
      if (!element) return;
      var section = element.form || element;
      var hadFocus = section.contains(document.activeElement);
      section.remove();
      updateExtent();
      if (hadFocus) api.activateTopmost();
      nodes.forEach(function (node, key) {
        if (!node.isConnected) nodes.delete(key);
      });
    },

    // Each window is a stacking context of its own, above those shown or pressed before it.
    raise: function (section) {
      if (section.style.zIndex !== String(topmost)) section.style.zIndex = String(++topmost);
    },

    show: function (id, isFirst) {
      var section = nodes.get(id).form;
      section.hidden = false;
      api.raise(section);
      // The default placement: the first window near the middle of the part of the desktop in view, each
      // next one cascaded, and each kept in view.
      var view = viewOf(desktop());
      var step = QuorbCodes.cascade.step * (keptOf(desktop()).placed++ % QuorbCodes.cascade.length);
      section.style.left = (view.left + Math.floor((view.width - section.outerSize[0]) / 2) + step) + 'px';
      section.style.top = (view.top + Math.floor((view.height - section.outerSize[1]) / 3) + step) + 'px';
      api.keepInView([section]);
      if (isFirst) document.title = section.querySelector('.caption').textContent;
    },

    // As a window system keeps windows on the screen when it changes: each window moved into the part of
    // the desktop in view, then the desktop's scrolling range set to reach every window. Twice where the
    // first pass made scroll bars come or go, which changes the part in view.
    keepInView: function (sections) {
      var d = desktop();
      for (var pass = 0; pass < 2; ++pass) {
        var view = viewOf(d);
        sections.forEach(function (section) {
          var at = api.positionOf(section);
          section.style.left = within(at[0], section.outerSize[0], view.left, view.width) + 'px';
          section.style.top = within(at[1], section.outerSize[1], view.top, view.height) + 'px';
        });
        updateExtent();
        if (d.clientWidth === view.width && d.clientHeight === view.height) break;
      }
    },
    keepAllInView: function () {
      placementDue = false;
      api.keepInView(Array.prototype.slice.call(document.querySelectorAll('section.form:not([hidden])')));
    },

    // A disabled window takes no input at once (the program ignores it), and leaves the readers' view
    // once they have heard where the focus went: a reader whose focus is taken away with its window
    // looks for a place to be, and then takes the move to the window in front for one inside it.
    setEnabled: function (id, enabled) {
      var section = nodes.get(id).form;
      section.classList.toggle('disabled', !enabled);
      if (enabled) section.inert = false;
      else api.afterFocusHeard(function () { section.inert = section.classList.contains('disabled'); });
      if (enabled && (!document.activeElement || document.activeElement === document.body)) api.activate(section);
    },

    // The window system's part when a window goes: the one left on top becomes active again.
    activateTopmost: function () {
      var section = api.topmost();
      if (section) api.activate(section);
    },
    // The window in front that takes input.
    topmost: function () {
      var forms = Array.prototype.filter.call(document.querySelectorAll('section.form:not([hidden])'), function (f) {
        return !locked(f);
      });
      forms.sort(function (a, b) { return (parseInt(a.style.zIndex, 10) || 0) - (parseInt(b.style.zIndex, 10) || 0); });
      return forms.length ? forms[forms.length - 1] : null;
    },
    activate: function (section) {
      var target = section.lastFocus;
      if (target && target.isConnected) target.focus({preventScroll: true});
    },

    // Where a window is, as the page placed or moved it last.
    positionOf: function (section) {
      return [parseInt(section.style.left, 10) || 0, parseInt(section.style.top, 10) || 0];
    },
    outer: function (id) { return api.positionOf(nodes.get(id).form); },

    moveTo: function (id, x, y) {
      var section = nodes.get(id).form;
      section.style.left = x + 'px';
      section.style.top = y + 'px';
    },

    // The user's system or browser asks for less motion; asked as each shake starts, so that a change
    // counts from the next consultation.
    reducedMotion: function () {
      return !!window.matchMedia && window.matchMedia('(prefers-reduced-motion: reduce)').matches;
    },

    // One display frame: the frame that shows the move is drawn, then the program goes on, so that the
    // next move lands in the next frame.
    holdFrame: function () {
      return new Promise(function (resolve) {
        requestAnimationFrame(function () {
          var channel = new MessageChannel();
          channel.port1.onmessage = function () { resolve(); };
          channel.port2.postMessage(0);
        });
      });
    },

    // --- text and focus ---
    setText: function (id, text) { nodes.get(id).value = text; },
    text: function (id) { return nodes.get(id).value; },
    focus: function (id) { nodes.get(id).focus({preventScroll: true}); },
    focused: function () {
      var active = document.activeElement;
      var found = 0;
      nodes.forEach(function (node, key) {
        if (node === active) found = key;
      });
      return found;
    },
    // Said by screen readers by themselves, once, while the focus stays where it is. The polite live
    // region is given a no-break space, which readers do not say, and the text once the browser has
    // drawn that, as a new element: a text the same as the last is then new to the browser, and to a
    // reader that drops a text the same as the last one it was given (Orca in Chromium). A later text wins.
    announce: function (text) {
      var region = document.getElementById('announcer');
      if (!region) return;
      region.replaceChildren('\u00a0');
      var token = announced = {};
      requestAnimationFrame(function () {
        requestAnimationFrame(function () {
          if (announced !== token) return;
          var shown = document.createElement('div');
          shown.textContent = text;
          region.replaceChildren(shown);
        });
      });
    },
    // Lines said as one utterance, each ended as a sentence: a reader may drop or reorder utterances
    // that come at once.
    sentences: function (lines) {
      return lines.map(function (line) { return /[.!?:]$/.test(line) ? line : line + '.'; }).join(' ');
    },

    // --- the end ---
    ended: function (status) {
      if (window.quorbExitStatus !== undefined) return;
      window.quorbExitStatus = status;
      if (api.menuState()) api.chooseFromMenu(QuorbCodes.menuDismissed);
      var forms = document.querySelectorAll('section.form');
      Array.prototype.forEach.call(forms, function (f) { f.remove(); });
      var notice = document.getElementById('ended');
      if (notice) {
        notice.hidden = false;
        // A region that appears with its text in it is not read by every browser; the live region,
        // there from the start, is.
        api.announce(notice.textContent);
      }
      document.documentElement.dataset.quorb = 'ended';
    },

    // A window that stands in for one still to come (the first frame's Main) gives its place in the
    // cascade back, so that the window it stands in for comes where it stood.
    givePlaceBack: function () {
      var desk = keptOf(desktop());
      if (desk.placed > 0) desk.placed--;
    },
    nodeOf: function (id) { return nodes.get(id); },
    lastPointer: function () { return lastPointer; },
    css: css,
  };
  return api;
})();

// The end of the program, however it comes: main returning at once, main returning after it has waited
// for the browser (Asyncify drops that return value, so it is taken from the rewound call), or an exit
// from inside (a fatal error).
Module['onExit'] = function (status) { QuorbPage.ended(status); };
// A program that stops before its end is told so in the page, unless index.html has said why it could
// not start (QuorbStart).
Module['onAbort'] = function () {
  var notice = document.getElementById('ended');
  if (notice && !window.quorbStartFailure) notice.textContent = 'The Quorb stopped on an error. Reload the page to start it again.';
  QuorbPage.ended(1);
};
Module['onRuntimeInitialized'] = function () {
  var main = Module['_main'];
  Module['_main'] = function (argc, argv) {
    var status = main(argc, argv);
    if (typeof Asyncify !== 'undefined' && Asyncify.currData) {
      Asyncify.whenDone().then(function (ended) { QuorbPage.ended(ended); });
    }
    return status;
  };
};
