// The web backend's painting: the pictures of the screen's scale, and the three primitives on each
// container's canvas at the device pixels of the page's ratio.
(function (page) {
  'use strict';

  // The pictures, one set per scale (the build lists them in QuorbPictures), fetched the first time a
  // paint needs them.
  var scales = QuorbPictures.scales;
  var pictureNames = QuorbPictures.names;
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
      // Loaded is enough: drawing decodes, and waiting for decode() would hold the first paint back.
      return new Promise(function (resolve, reject) {
        var failed = function () { reject(new Error('the picture ' + image.src + ' could not be loaded')); };
        if (image.complete) return image.naturalWidth ? resolve() : failed();
        image.addEventListener('load', resolve, {once: true});
        image.addEventListener('error', failed, {once: true});
      });
    })).then(function () { set.ready = true; });
    sets.set(scale, set);
    return set;
  }

  function ratio() { return window.devicePixelRatio || 1; }
  function device(v, r) { return Math.floor(v * r + 0.5); }

  // A zoom or a move to another screen changes the ratio: everything is painted again at the new one.
  // The browser says so through a media query on the ratio, and resizes the page with a zoom; either
  // is taken, once per change.
  var watchedRatio = 0;
  function ratioChanged() {
    if (ratio() === watchedRatio) return;
    watchedRatio = ratio();
    watchRatio();
    page.post([page.Event.Repaint, 0]);
  }
  function watchRatio() {
    watchedRatio = ratio();
    window.matchMedia('(resolution: ' + watchedRatio + 'dppx)').addEventListener('change', ratioChanged,
                                                                             {once: true});
  }

  var fontFamily = 'Arial, "Liberation Sans", Arimo, Helvetica, sans-serif';
  var fontSize = 10;  // pixels: at 11 the help text needs six lines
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

  // The font's ascent and descent are both measured from the baseline the context is set to, so their sum
  // is the line's height whichever it is (with 'top', WebKit gives the ascent as 0).
  function lineHeight(context) {
    var m = context.measureText('Hg');
    if (m.fontBoundingBoxAscent === undefined || m.fontBoundingBoxDescent === undefined) {
      return Math.ceil(fontSize * 1.15);
    }
    return Math.ceil(m.fontBoundingBoxAscent + m.fontBoundingBoxDescent);
  }

  // Painting one container: its canvas at the device pixels of the ratio, filled with its colour.
  var painting = null;

  // The set for this screen's scale, fetched before the first paint; a change of the ratio (a zoom, a
  // move to another screen) has everything painted again.
  page.loadPictures = function () {
    watchRatio();
    window.addEventListener('resize', ratioChanged);
    return page.picturesReady();
  };
  // The set for this screen's scale, fetched if it has not been: a promise of its arrival.
  page.picturesReady = function () { return loadSet(setFor(ratio())).promise; };
  // Whether that set has all come.
  page.picturesLoaded = function () { return loadSet(setFor(ratio())).ready; };

  page.beginPaint = function (id, back, backStd) {
    var element = page.nodeOf(id);
    var canvas = element.querySelector(':scope > canvas');
    var r = ratio();
    // The size the element was made at: reading it back would have the browser lay the page out first.
    var width = element.layoutSize[0];
    var height = element.layoutSize[1];
    canvas.style.width = width + 'px';
    canvas.style.height = height + 'px';
    canvas.width = device(width, r);
    canvas.height = device(height, r);
    var context = canvas.getContext('2d');
    context.fillStyle = page.css(back, backStd);
    context.fillRect(0, 0, canvas.width, canvas.height);
    var scale = setFor(r);
    var set = loadSet(scale);
    // Until the set for this ratio is there, the largest one there is drawn, and the container again
    // once it has come.
    if (!set.ready) {
      set.promise.then(function () { page.post([page.Event.Repaint, id]); });
      set = null;
      sets.forEach(function (other, s) {
        if (other.ready && (!set || s > set.scale)) set = Object.assign({scale: s}, other);
      });
    } else {
      set = Object.assign({scale: scale}, set);
    }
    painting = {context: context, ratio: r, set: set};
  };

  page.drawPicture = function (name, left, top, width, height) {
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
  };

  page.fillEllipse = function (left, top, width, height, fill, fillStd, line, lineStd) {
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
    c.fillStyle = page.css(fill, fillStd);
    c.fill();
    c.lineWidth = stroke;
    c.strokeStyle = page.css(line, lineStd);
    c.stroke();
  };

  page.drawText = function (left, top, width, height, text, fore, foreStd, back, backStd) {
    var p = painting;
    var r = p.ratio;
    var c = p.context;
    var x = device(left, r);
    var y = device(top, r);
    var w = device(left + width, r) - x;
    var h = device(top + height, r) - y;
    c.save();
    c.fillStyle = page.css(back, backStd);
    c.fillRect(x, y, w, h);
    c.beginPath();
    c.rect(x, y, w, h);
    c.clip();
    c.scale(r, r);
    c.font = font();
    c.textBaseline = 'top';
    c.fillStyle = page.css(fore, foreStd);
    var lines = wrap(c, text, width);
    var step = lineHeight(c);
    lines.forEach(function (line, i) {
      var lineTop = top + i * step;
      if (lineTop >= top + height) return;
      c.fillText(line, left, lineTop);
    });
    c.restore();
    // The lines the text was laid out in, those past the box's bottom too.
    return lines.length;
  };

  page.endPaint = function (id, isFirst) {
    painting = null;
    if (isFirst) document.documentElement.dataset.quorb = 'running';
  };
})(QuorbPage);
