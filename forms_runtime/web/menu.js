// The web backend's pop-up menu, drawn over everything else in the page; the choice goes to the queue.
(function (page) {
  'use strict';

  var menu = null;

  // Opens at the pointer, or with its top-left corner at a pixel of a form's client area and its
  // first item current; the left button or the keyboard chooses, Escape or a press outside dismisses.
  page.showMenu = function (formId, label, items, atX, atY, fromKey) {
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
      if (choice === QuorbCodes.menuDismissed) {
        gone();
      } else {
        // A choice: the menu goes from sight at once, but stays, with the focus on its item, until the
        // program has carried the choice out and asks for input again, and a reader has heard where the
        // focus went. A window the choice opens takes the focus straight from the item, which a reader
        // hears as a move into that window; a focus that went back first would come too close to that
        // one for a reader to tell them apart, and one that moves from an item already gone is not read.
        cover.classList.add('chosen');
        page.whenIdle(function () { page.afterFocusHeard(gone); });
      }
      page.post([page.Event.MenuChosen, choice]);
    };
    // The focus goes back where it was, unless the choice has moved it on.
    var gone = function () {
      var focused = cover.contains(document.activeElement) || document.activeElement === document.body;
      cover.remove();
      if (focused && previous && previous.isConnected) previous.focus({preventScroll: true});
    };
    cover.previous = previous;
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
        close(QuorbCodes.menuDismissed);
      } else {
        return;
      }
      e.preventDefault();
      e.stopPropagation();
    });
    cover.addEventListener('mousedown', function (e) {
      if (e.target === cover) {
        e.preventDefault();
        close(QuorbCodes.menuDismissed);
      }
    });
    cover.addEventListener('contextmenu', function (e) { e.preventDefault(); });
    cover.appendChild(list);
    // Inside its window's panel, so that a reader does not hear the focus leave the window for it.
    page.nodeOf(formId).form.appendChild(cover);
    var x = page.lastPointer().x;
    var y = page.lastPointer().y;
    if (fromKey) {
      var client = page.nodeOf(formId).getBoundingClientRect();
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
  };
  // Where the focus belongs, for an element that has it: for an item of a menu that has been chosen
  // from and is about to go, the element the menu came from.
  page.focusHome = function (element) {
    var cover = element && element.closest && element.closest('.menu-cover');
    return cover ? cover.previous : element;
  };
  page.menuState = function () {
    if (!menu) return null;
    return {items: menu.entries.map(function (e) { return e.textContent; }),
            current: menu.entries.indexOf(document.activeElement)};
  };
  page.chooseFromMenu = function (index) {
    if (!menu) return;
    if (index >= 0 && index < menu.entries.length) menu.entries[index].click();
    else menu.list.dispatchEvent(new KeyboardEvent('keydown', {key: 'Escape', bubbles: true}));
  };
})(QuorbPage);
