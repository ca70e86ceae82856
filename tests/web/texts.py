"""What the program says, as its tests in Python expect to see and hear it: the file the build wrote with
the program's own code (tests/web/write_texts.cpp; the web build's and the Linux build's alike), and the
page's own notice."""
import json
import os
import re


def _written(build):
    with open(os.path.join(build, "tests", "web", "texts.json"), encoding="utf-8") as f:
        return json.load(f)


def answers(build):
    """The answers as the program's table holds them, the home page's with the build's address."""
    return _written(build)["answers"]


def shake_moves(build):
    """How many moves a consultation's shake makes, as Main's shake plan has it."""
    return _written(build)["shake"]["moves"]


def shake_moves_per_direction(build):
    """How many of the shake's moves go up and down, and how many then go left and right."""
    return _written(build)["shake"]["moves_per_direction"]


def main_caption(build):
    """Main's caption."""
    return _written(build)["caption"]


def credit(build):
    """The credit line on Main."""
    return _written(build)["credit"]


def names(build):
    """What a screen reader reads as the name of each of Main's controls that show no caption, by the
    control's name: txtAnswear, txtGetFocas, Sign, BallTop, BallMiddle, BallBottom."""
    return _written(build)["names"]


def sink_description(build):
    """The description a screen reader reads for the focus sink."""
    return _written(build)["sink_description"]


def help_window(build):
    """Help's caption, its frame's caption and its text, as a dict with those keys."""
    return _written(build)["help"]


def farewell(build):
    """The farewell's text, with the build's addresses."""
    return _written(build)["farewell"]


def ended_notice(build):
    """What the served page says once the program has ended (the notice in the build's page/index.html)."""
    with open(os.path.join(build, "page", "index.html"), encoding="utf-8") as f:
        return re.search(r'<p id="ended"[^>]*>(.*?)</p>', f.read(), re.S).group(1).strip()
