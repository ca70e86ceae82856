// The page side of the web backend: the DOM of the forms, the queue of input for the program, painting,
// the pop-up menu and the message box. The program pulls input from the queue (QuorbPage.nextEvent)
// at its own pace, as a desktop program pulls messages, so that no handler ever runs inside a DOM
// listener and a shake, a menu or a box can wait for the browser without unwinding a second time.
var QuorbPage = (function () {
  'use strict';

  // What the queue carries, in the order of the fields the program reads (see forms_runtime/web/native.h).
  var Event = {MouseDown: 1, Click: 2, KeyDown: 3, Close: 4, FocusIn: 5, MenuChosen: 6, BoxClosed: 7, Repaint: 8,
               ElementPress: 9};
  var Key = {Return: 0, ContextMenu: 1};
  var Box = {ByOk: 0, ByEscape: 1, ByFrame: 2};

  var queue = [];
  var waiting = null;  // the program's resolve while it waits for input
  var nodes = new Map();  // id -> the DOM element of a control or form
  var placed = 0;  // how many forms the default placement has put on the page
  var topmost = 0;  // the stacking order of the window in front
  var lastPointer = {x: 0, y: 0};
  var menu = null;
  var box = null;

  function post(event) {
    queue.push(event);
    if (waiting) {
      var resolve = waiting;
      waiting = null;
      resolve();
    }
  }

  function desktop() {
    var found = document.getElementById('desktop');
    if (!found) {
      found = document.createElement('main');
      found.id = 'desktop';
      document.body.appendChild(found);
    }
    return found;
  }

  function shiftOf(e) { return (e.shiftKey ? 1 : 0) | (e.ctrlKey ? 2 : 0) | (e.altKey ? 4 : 0); }
  var buttons = {0: 1, 2: 2, 1: 4};

  // The pictures, one set per scale, fetched the first time a paint needs them.
  var scales = [1, 1.25, 1.5, 2];
  var pictureNames = ['sign', 'ball_top', 'ball_middle', 'ball_bottom'];
  var sets = new Map();  // scale -> {ready: bool, promise, images: {name: HTMLImageElement}}

  // The set drawn one device pixel to one at this ratio; between sets, the next larger one scaled down.
  function setFor(ratio) {
    for (var i = 0; i < scales.length; ++i) {
      if (ratio <= scales[i] + 1e-6) return scales[i];
    }
    return scales[scales.length - 1];
  }

  function suffix(scale) { return scale === 1 ? '' : '@' + scale + 'x'; }

  function loadSet(scale) {
    var set = sets.get(scale);
    if (set) return set;
    set = {ready: false, images: {}};
    var early = window.quorbEarlyPictures && window.quorbEarlyPictures[scale];
    set.promise = Promise.all(pictureNames.map(function (name) {
      var image = (early && early[name]) || new Image();
      if (!image.src) image.src = 'pictures/' + name + suffix(scale) + '.png';
      set.images[name] = image;
      return image.decode().catch(function () {
        throw new Error('the picture ' + image.src + ' could not be loaded');
      });
    })).then(function () { set.ready = true; });
    sets.set(scale, set);
    return set;
  }

  function ratio() { return window.devicePixelRatio || 1; }
  function device(v, r) { return Math.floor(v * r + 0.5); }

  // A zoom or a move to another screen changes the ratio: everything is painted again at the new one.
  function watchRatio() {
    var query = window.matchMedia('(resolution: ' + ratio() + 'dppx)');
    var changed = function () {
      query.removeEventListener('change', changed);
      watchRatio();
      post([Event.Repaint, 0]);
    };
    query.addEventListener('change', changed);
  }

  // System colours as the standard scheme has them, which the program gives beside each one; in the
  // browser's forced colours (a high-contrast theme) the user's own.
  var forcedColours = {5: 'Canvas', 8: 'CanvasText', 9: 'CanvasText', 14: 'HighlightText', 15: 'ButtonFace',
                       18: 'ButtonText', 13: 'Highlight'};
  function css(value, standard) {
    if ((value & 0x80000000) && window.matchMedia('(forced-colors: active)').matches) {
      var name = forcedColours[value & 0xff];
      if (name) return name;
    }
    var rgb = standard >>> 0;
    return 'rgb(' + (rgb & 0xff) + ',' + ((rgb >> 8) & 0xff) + ',' + ((rgb >> 16) & 0xff) + ')';
  }

  var fontFamily = 'Arial, "Liberation Sans", Arimo, Helvetica, sans-serif';
  var fontSize = 10;
  function font() { return fontSize + 'px ' + fontFamily; }

  // Wraps text at a width the way the desktop's text boxes do: at spaces, a word longer than the line
  // alone on its line.
  function wrap(context, text, width) {
    var lines = [];
    text.split('\n').forEach(function (paragraph) {
      var line = '';
      paragraph.split(' ').forEach(function (word) {
        var tried = line ? line + ' ' + word : word;
        if (line && context.measureText(tried).width > width) {
          lines.push(line);
          line = word;
        } else {
          line = tried;
        }
      });
      lines.push(line);
    });
    return lines;
  }

  function lineHeight(context) {
    var m = context.measureText('Hg');
    var h = (m.fontBoundingBoxAscent || fontSize * 0.9) + (m.fontBoundingBoxDescent || fontSize * 0.25);
    return Math.ceil(h);
  }

  // Painting one container: its canvas at the device pixels of the ratio, filled with its colour.
  var painting = null;
  var textLines = {};

  var api = {
    Event: Event,

    // --- the queue ---
    nextEvent: function () {
      if (queue.length) return Promise.resolve(queue.shift());
      return new Promise(function (resolve) { waiting = resolve; }).then(function () { return queue.shift(); });
    },
    pollEvent: function () { return queue.length ? queue.shift() : null; },
    post: post,

    // --- start ---
    start: function () {
      desktop();
      document.addEventListener('mousedown', function (e) { lastPointer = {x: e.clientX, y: e.clientY}; }, true);
      // The browser's own menu never opens on the program's surfaces; a text box without keys of the
      // program's (the answer box) keeps its own editing menu, as on the desktop.
      document.addEventListener('contextmenu', function (e) {
        var control = e.target.closest && e.target.closest('[data-control]');
        if (control && control.matches('textarea, input') && !control.dataset.keys) return;
        e.preventDefault();
      });
      watchRatio();
      return loadSet(setFor(ratio())).promise;
    },

    // --- forms and controls ---
    createForm: function (id, name, caption, width, height, icon) {
      var section = document.createElement('section');
      section.className = 'form';
      section.dataset.form = name;
      section.hidden = true;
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
      title.id = 'caption-' + id;
      title.textContent = caption;
      strip.appendChild(title);
      var close = document.createElement('button');
      close.className = 'close';
      close.type = 'button';
      close.tabIndex = -1;
      close.setAttribute('aria-label', 'Close');
      close.textContent = '\u00d7';
      close.addEventListener('click', function () { post([Event.Close, id]); });
      strip.appendChild(close);
      strip.addEventListener('mousedown', function (e) { api.dragByStrip(section, e); });
      // A press anywhere on a window brings it to the front.
      section.addEventListener('mousedown', function () { api.raise(section); }, true);
      section.appendChild(strip);
      section.setAttribute('aria-labelledby', title.id);
      // Coming back to a form returns the focus to the control that had it, as a window does.
      section.addEventListener('focusin', function (e) { section.lastFocus = e.target; });
      var client = api.container(id, name, 0, 0, width, height);
      client.classList.add('client');
      section.appendChild(client);
      nodes.set(id, client);
      client.form = section;
      desktop().appendChild(section);
    },

    // A window-like panel moves by its title strip, as a window moves by its title bar.
    dragByStrip: function (section, e) {
      if (e.button !== 0 || e.target.closest('button')) return;
      e.preventDefault();
      var from = {x: e.clientX - section.offsetLeft, y: e.clientY - section.offsetTop};
      var move = function (m) {
        section.style.left = (m.clientX - from.x) + 'px';
        section.style.top = (m.clientY - from.y) + 'px';
      };
      var up = function () {
        document.removeEventListener('mousemove', move);
        document.removeEventListener('mouseup', up);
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
        if (e.detail >= 2 || !(e.button in buttons)) return;
        var at = element.getBoundingClientRect();
        post([Event.MouseDown, id, Math.floor(e.clientX - at.left), Math.floor(e.clientY - at.top), buttons[e.button],
              shiftOf(e)]);
      });
      return element;
    },

    place: function (element, left, top, width, height) {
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
                       backStd, tabIndex, keys) {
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

    // A form read in full as it opens: its whole text is its description.
    readInFull: function (id) {
      var element = nodes.get(id);
      if (!element) return;
      var texts = Array.prototype.map.call(element.form.querySelectorAll('.elements > [id]'), function (e) {
        return e.id;
      });
      element.form.setAttribute('aria-describedby', texts.join(' '));
    },

    destroy: function (id) {
      var element = nodes.get(id);
      if (!element) return;
      var section = element.form || element;
      var hadFocus = section.contains(document.activeElement);
      section.remove();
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
      // The default placement: the first window near the middle of the page, each next one cascaded.
      var area = desktop().getBoundingClientRect();
      var step = 26 * (placed++ % 8);
      var left = Math.max(8, Math.floor((area.width - section.offsetWidth) / 2)) + step;
      var top = Math.max(8, Math.floor((area.height - section.offsetHeight) / 3)) + step;
      section.style.left = left + 'px';
      section.style.top = top + 'px';
      if (isFirst) document.title = section.querySelector('.caption').textContent;
    },

    setEnabled: function (id, enabled) {
      var section = nodes.get(id).form;
      section.inert = !enabled;
      section.classList.toggle('disabled', !enabled);
      if (enabled && (!document.activeElement || document.activeElement === document.body)) api.activate(section);
    },

    // The window system's part when a window goes: the one left on top becomes active again.
    activateTopmost: function () {
      var forms = document.querySelectorAll('section.form:not([hidden])');
      for (var i = forms.length - 1; i >= 0; --i) {
        if (!forms[i].inert) return api.activate(forms[i]);
      }
    },
    activate: function (section) {
      var target = section.lastFocus;
      if (target && target.isConnected) target.focus({preventScroll: true});
    },

    outer: function (id) {
      var section = nodes.get(id).form;
      return [section.offsetLeft, section.offsetTop];
    },

    moveTo: function (id, x, y) {
      var section = nodes.get(id).form;
      section.style.left = x + 'px';
      section.style.top = y + 'px';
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

    // --- painting ---
    beginPaint: function (id, back, backStd) {
      var element = nodes.get(id);
      var canvas = element.querySelector(':scope > canvas');
      var r = ratio();
      var width = element.clientWidth;
      var height = element.clientHeight;
      canvas.style.width = width + 'px';
      canvas.style.height = height + 'px';
      canvas.width = device(width, r);
      canvas.height = device(height, r);
      var context = canvas.getContext('2d');
      context.fillStyle = css(back, backStd);
      context.fillRect(0, 0, canvas.width, canvas.height);
      var scale = setFor(r);
      var set = loadSet(scale);
      // Until the set for this ratio is there, the largest one there is drawn, and the container again
      // once it has come.
      if (!set.ready) {
        set.promise.then(function () { post([Event.Repaint, id]); });
        set = null;
        sets.forEach(function (other, s) {
          if (other.ready && (!set || s > set.scale)) set = Object.assign({scale: s}, other);
        });
      } else {
        set = Object.assign({scale: scale}, set);
      }
      painting = {context: context, ratio: r, set: set};
    },

    drawPicture: function (name, left, top, width, height) {
      var p = painting;
      if (!p.set) return;
      var image = p.set.images[name];
      if (!image) throw new Error('No picture named ' + name);
      var r = p.ratio;
      var x = device(left, r);
      var y = device(top, r);
      // The natural size at this ratio, cut off at the control's box.
      var naturalWidth = Math.round(image.naturalWidth * r / p.set.scale);
      var naturalHeight = Math.round(image.naturalHeight * r / p.set.scale);
      var w = Math.min(naturalWidth, device(left + width, r) - x);
      var h = Math.min(naturalHeight, device(top + height, r) - y);
      if (w <= 0 || h <= 0) return;
      var exact = Math.abs(p.set.scale - r) < 1e-6;
      p.context.imageSmoothingEnabled = !exact;
      p.context.imageSmoothingQuality = 'high';
      p.context.drawImage(image, 0, 0, w * p.set.scale / r, h * p.set.scale / r, x, y, w, h);
    },

    fillEllipse: function (left, top, width, height, fill, fillStd, line, lineStd) {
      var p = painting;
      var r = p.ratio;
      var x = device(left, r);
      var y = device(top, r);
      var w = device(left + width, r) - x;
      var h = device(top + height, r) - y;
      var stroke = Math.max(1, Math.round(r));
      var c = p.context;
      c.beginPath();
      c.ellipse(x + w / 2, y + h / 2, Math.max(0, (w - stroke) / 2), Math.max(0, (h - stroke) / 2), 0, 0, 2 * Math.PI);
      c.fillStyle = css(fill, fillStd);
      c.fill();
      c.lineWidth = stroke;
      c.strokeStyle = css(line, lineStd);
      c.stroke();
    },

    drawText: function (left, top, width, height, text, fore, foreStd, back, backStd) {
      var p = painting;
      var r = p.ratio;
      var c = p.context;
      var x = device(left, r);
      var y = device(top, r);
      var w = device(left + width, r) - x;
      var h = device(top + height, r) - y;
      c.save();
      c.fillStyle = css(back, backStd);
      c.fillRect(x, y, w, h);
      c.beginPath();
      c.rect(x, y, w, h);
      c.clip();
      c.scale(r, r);
      c.font = font();
      c.textBaseline = 'top';
      c.fillStyle = css(fore, foreStd);
      var lines = wrap(c, text, width);
      var step = lineHeight(c);
      var fitting = 0;
      lines.forEach(function (line, i) {
        var lineTop = top + i * step;
        if (lineTop >= top + height) return;
        if (lineTop + step <= top + height) ++fitting;
        c.fillText(line, left, lineTop);
      });
      c.restore();
      textLines[text] = {lines: lines.length, fit: fitting};
    },

    // How many lines a text took when it was painted last, and how many of them its box shows.
    textLines: function (text) { return textLines[text] || null; },

    endPaint: function (id, isFirst) {
      painting = null;
      if (isFirst) document.documentElement.dataset.quorb = 'running';
      var element = nodes.get(id);
      if (element) element.dataset.painted = String(ratio());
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
    announce: function (text) {
      var region = document.getElementById('announcer');
      region.textContent = text;
    },

    // --- the pop-up menu ---
    // Opens at the pointer, or with its top-left corner at a pixel of a form's client area and its
    // first item current; the left button or the keyboard chooses, Escape or a press outside dismisses.
    showMenu: function (formId, label, items, atX, atY, fromKey) {
      var previous = document.activeElement;
      var cover = document.createElement('div');
      cover.className = 'menu-cover';
      var list = document.createElement('div');
      list.className = 'popup-menu';
      list.setAttribute('role', 'menu');
      list.setAttribute('aria-label', label);
      list.tabIndex = -1;
      var close = function (choice) {
        if (!menu) return;
        menu = null;
        cover.remove();
        if (previous && previous.isConnected) previous.focus({preventScroll: true});
        post([Event.MenuChosen, choice]);
      };
      var entries = items.map(function (caption, index) {
        var item = document.createElement('div');
        item.setAttribute('role', 'menuitem');
        item.tabIndex = -1;
        item.textContent = caption;
        item.addEventListener('mouseenter', function () { item.focus({preventScroll: true}); });
        item.addEventListener('click', function (e) {
          if (e.button === 0) close(index);
        });
        list.appendChild(item);
        return item;
      });
      list.addEventListener('keydown', function (e) {
        var at = entries.indexOf(document.activeElement);
        if (e.key === 'ArrowDown' || e.key === 'ArrowUp') {
          var next = e.key === 'ArrowDown' ? (at + 1) % entries.length : (at <= 0 ? entries.length : at) - 1;
          entries[next].focus({preventScroll: true});
        } else if (e.key === 'Enter' || e.key === ' ') {
          if (at >= 0) close(at);
        } else if (e.key === 'Escape' || e.key === 'Tab') {
          close(-1);
        } else {
          return;
        }
        e.preventDefault();
        e.stopPropagation();
      });
      cover.addEventListener('mousedown', function (e) {
        if (e.target === cover) {
          e.preventDefault();
          close(-1);
        }
      });
      cover.addEventListener('contextmenu', function (e) { e.preventDefault(); });
      cover.appendChild(list);
      document.body.appendChild(cover);
      var x = lastPointer.x;
      var y = lastPointer.y;
      if (fromKey) {
        var client = nodes.get(formId).getBoundingClientRect();
        x = client.left + atX;
        y = client.top + atY;
      }
      // Kept inside the page, as a menu is kept on the screen.
      x = Math.max(0, Math.min(x, window.innerWidth - list.offsetWidth));
      y = Math.max(0, Math.min(y, window.innerHeight - list.offsetHeight));
      list.style.left = x + 'px';
      list.style.top = y + 'px';
      menu = {list: list, entries: entries, close: close};
      if (fromKey && entries.length) entries[0].focus({preventScroll: true});
      else list.focus({preventScroll: true});
    },
    menuState: function () {
      if (!menu) return null;
      return {items: menu.entries.map(function (e) { return e.textContent; }),
              current: menu.entries.indexOf(document.activeElement)};
    },
    chooseFromMenu: function (index) {
      if (!menu) return;
      if (index >= 0 && index < menu.entries.length) menu.entries[index].click();
      else menu.list.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape', bubbles: true}));
    },

    // --- the message box ---
    showBox: function (text, title) {
      var previous = document.activeElement;
      var dialog = document.createElement('dialog');
      dialog.className = 'message-box';
      var strip = document.createElement('div');
      strip.className = 'title-strip';
      var caption = document.createElement('span');
      caption.className = 'caption';
      caption.id = 'box-caption';
      caption.textContent = title;
      strip.appendChild(caption);
      var close = document.createElement('button');
      close.className = 'close';
      close.type = 'button';
      close.tabIndex = -1;
      close.setAttribute('aria-label', 'Close');
      close.textContent = '\u00d7';
      strip.appendChild(close);
      dialog.appendChild(strip);
      var body = document.createElement('p');
      body.className = 'text';
      body.id = 'box-text';
      body.textContent = text;
      dialog.appendChild(body);
      var ok = document.createElement('button');
      ok.className = 'ok';
      ok.type = 'button';
      ok.textContent = 'OK';
      dialog.appendChild(ok);
      dialog.setAttribute('aria-labelledby', caption.id);
      dialog.setAttribute('aria-describedby', body.id);
      var closed = function (how) {
        if (!box) return;
        box = null;
        dialog.close();
        dialog.remove();
        if (previous && previous.isConnected) previous.focus({preventScroll: true});
        post([Event.BoxClosed, how]);
      };
      ok.addEventListener('click', function () { closed(Box.ByOk); });
      close.addEventListener('click', function () { closed(Box.ByFrame); });
      dialog.addEventListener('cancel', function (e) {
        e.preventDefault();
        closed(Box.ByEscape);
      });
      dialog.addEventListener('keydown', function (e) {
        if (e.key === 'Escape') {
          e.preventDefault();
          closed(Box.ByEscape);
        }
      });
      document.body.appendChild(dialog);
      dialog.showModal();
      ok.focus({preventScroll: true});
      box = {dialog: dialog, ok: ok, close: close, closed: closed};
    },
    closeBox: function (how) {
      if (!box) return;
      if (how === Box.ByOk) box.ok.click();
      else if (how === Box.ByFrame) box.close.click();
      else box.dialog.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape', bubbles: true}));
    },

    // --- the end ---
    ended: function (status) {
      if (window.quorbExitStatus !== undefined) return;
      window.quorbExitStatus = status;
      if (menu) menu.close(-1);
      var forms = document.querySelectorAll('section.form');
      Array.prototype.forEach.call(forms, function (f) { f.remove(); });
      var notice = document.getElementById('ended');
      if (notice) notice.hidden = false;
      document.documentElement.dataset.quorb = 'ended';
    },

    nodeOf: function (id) { return nodes.get(id); },
    // The default placement starts again at the first place, as for a fresh page.
    resetPlacement: function () { placed = 0; },
    setFont: function (px, family) {
      fontSize = px;
      if (family) fontFamily = family;
    },
  };
  return api;
})();

// The end of the program, however it comes: main returning at once, main returning after it has waited
// for the browser (Asyncify drops that return value, so it is taken from the rewound call), or an exit
// from inside (a fatal error).
Module['onExit'] = function (status) { QuorbPage.ended(status); };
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
