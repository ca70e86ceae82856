#!/usr/bin/python3
"""What a screen reader is given of the page: the accessibility tree Chromium builds from it, read back
through the DevTools protocol, as readers read it through the platform."""
import os
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import browser  # noqa: E402
import texts  # noqa: E402

# The page the web build serves, in its build folder.
BUILD = os.environ.get("QUORB_WEB_DIR", "build/web")
FOLDER = os.path.join(BUILD, "page")


def tree(chromium):
    """The nodes a reader is shown, as (role, name, description, properties)."""
    nodes = chromium.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]
    shown = []
    for node in nodes:
        if node.get("ignored"):
            continue
        props = {p["name"]: p["value"].get("value") for p in node.get("properties", [])}
        shown.append((node.get("role", {}).get("value"), node.get("name", {}).get("value", ""),
                      node.get("description", {}).get("value", ""), props))
    return shown


def live_regions(chromium):
    """Each polite live region's role and the text inside it."""
    nodes = {n["nodeId"]: n for n in chromium.driver.execute_cdp_cmd("Accessibility.getFullAXTree", {})["nodes"]}

    def text(node):
        if node.get("role", {}).get("value") == "StaticText":
            return node.get("name", {}).get("value", "")
        return "".join(text(nodes[c]) for c in node.get("childIds", []) if c in nodes)

    found = []
    for node in nodes.values():
        props = {p["name"]: p["value"].get("value") for p in node.get("properties", [])}
        if not node.get("ignored") and props.get("live") == "polite":
            found.append((node["role"]["value"], text(node)))
    return found


def named(nodes, role):
    return [name for r, name, _, _ in nodes if r == role]


class AccessibilityTree(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = browser.Server(FOLDER)
        cls.chromium = browser.Chromium()
        cls.chromium.driver.execute_cdp_cmd("Accessibility.enable", {})

    @classmethod
    def tearDownClass(cls):
        cls.chromium.close()
        cls.server.close()

    def setUp(self):
        self.chromium.load(self.server.url + "index.html")
        self.chromium.wait_for("document.documentElement.dataset.quorb === 'running'")

    def test_main_window_names_and_roles(self):
        nodes = tree(self.chromium)
        names = texts.names(BUILD)
        self.assertIn(texts.main_caption(BUILD), named(nodes, "region"))
        boxes = {name: (description, props) for role, name, description, props in nodes if role == "textbox"}
        self.assertEqual(set(boxes), {names["txtGetFocas"], names["txtAnswear"]})
        description, props = boxes[names["txtGetFocas"]]
        self.assertEqual(description, texts.sink_description(BUILD))
        self.assertTrue(props.get("focused"))
        # Front-most first, as they lie on each other; the navy disc is decoration and not there.
        self.assertEqual(named(nodes, "image"), [names[c] for c in ("Sign", "BallBottom", "BallMiddle", "BallTop")])
        self.assertIn(texts.credit(BUILD), named(nodes, "StaticText"))

    def test_answer_reaches_the_live_region_and_a_reader_presses_a_picture(self):
        # A reader's click on a picture is the left press at its centre: the ball shakes and answers.
        self.chromium.run("document.querySelector('[data-element=BallMiddle]').click();")
        answer = self.chromium.wait_for("document.getElementById('announcer').textContent.trim()")
        self.assertEqual(self.chromium.run("return document.querySelector('[data-control=txtAnswear]').value;"),
                         answer)
        # One polite live region, whose text is the answer: what a reader reads out by itself.
        self.assertEqual(live_regions(self.chromium), [("status", answer)])

    def test_help_is_a_dialog_read_in_full_and_locks_main(self):
        self.chromium.key("F10", shift=True)
        self.chromium.wait_for("QuorbPage.menuState() && QuorbPage.menuState().current === 0")
        nodes = tree(self.chromium)
        self.assertEqual(named(nodes, "menuitem"), ["Help", "Exit"])
        self.assertEqual(named(nodes, "menu"), [texts.main_caption(BUILD)], "the menu is named by its window")
        self.chromium.key("Enter")
        self.chromium.wait_for("document.querySelector('section.form[data-form=Main]').inert")
        nodes = tree(self.chromium)
        shown = texts.help_window(BUILD)
        self.assertEqual(named(nodes, "dialog"), [shown["caption"]])
        # Its text read through the live region, once (a reader names the dialog as the focus goes in):
        # the dialog carries no description to read again.
        self.assertEqual([d for r, _, d, _ in nodes if r == "dialog"], [""])
        self.assertEqual(live_regions(self.chromium), [("status", f'{shown["frame"]} {shown["text"]}')])
        self.assertIn("Back", named(nodes, "button"))
        # The locked main window is out of the reader's way until Back.
        self.assertNotIn(texts.main_caption(BUILD), named(nodes, "region"))
        self.chromium.key("Enter")
        self.chromium.wait_for("!document.querySelector('section.form[data-form=Help]')")
        self.assertIn(texts.main_caption(BUILD), named(tree(self.chromium), "region"))

    def test_the_farewell_is_a_modal_dialog_read_in_full(self):
        self.chromium.key("F10", shift=True)
        self.chromium.wait_for("QuorbPage.menuState() && QuorbPage.menuState().current === 0")
        self.chromium.key("\ue015")  # the down arrow
        self.chromium.key("Enter")
        self.chromium.wait_for("document.querySelector('dialog.message-box[open]') && "
                               "document.getElementById('desktop').inert")
        nodes = tree(self.chromium)
        self.assertEqual([(name, props.get("modal")) for role, name, _, props in nodes if role == "dialog"],
                         [("ZORVIX Quorb", True)])
        self.assertEqual(live_regions(self.chromium), [("status", texts.farewell(BUILD))])
        # The windows behind it are out of the reader's way, and out of the keyboard's.
        self.assertNotIn(texts.main_caption(BUILD), named(nodes, "region"))
        self.assertEqual(self.chromium.run("return document.activeElement.textContent;"), "OK")
        self.chromium.key("Enter")
        self.chromium.wait_for("window.quorbExitStatus !== undefined && "
                               "document.getElementById('announcer').textContent.includes('ended')")
        self.assertEqual(live_regions(self.chromium), [("status", texts.ended_notice(BUILD))])


if __name__ == "__main__":
    unittest.main()
