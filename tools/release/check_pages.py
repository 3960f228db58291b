#!/usr/bin/env python3
"""Opens every HTML page of a folder in headless Chromium, from file:// URLs
as a double-click opens them, and fails on what a reader would find broken:
a picture that does not load or draw, a stylesheet that does not load, a link
to a file that is not there or lies outside the folder, a link to an anchor
its page lacks, a link that needs the network, a page no link reaches from
index.html. Chromium is driven through its DevTools protocol over a pipe, so
nothing listens on the network. --screenshot PAGE=PNG saves a page as a
reader sees it in a window 1280 pixels wide.
Usage: check_pages.py FOLDER [--screenshot PAGE=PNG]..."""
import base64
import fcntl
import json
import os
import select
import signal
import sys
import tempfile
import time
import urllib.parse

CHROMIUM = "/usr/bin/chromium"
FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync", "--hide-scrollbars",
         "--remote-debugging-pipe"]
# Generous for a busy two-core machine; only a hung browser reaches them.
START_SECONDS = 120
LOAD_SECONDS = 60
WIDTH, HEIGHT = 1280, 800
# What the page shows, read through the protocol (the pages themselves carry no script).
PAGE_FACTS = """JSON.stringify({
  pictures: Array.from(document.images, i => ({src: i.src, drawn: i.complete && i.naturalWidth > 0})),
  links: Array.from(document.querySelectorAll("a[href]"), a => a.href),
  ids: Array.from(document.querySelectorAll("[id]"), e => e.id),
  sheets: document.styleSheets.length
})"""


class Browser:
    """One headless Chromium and one tab of it, spoken to over the DevTools pipe
    (Chromium reads commands on its descriptor 3 and answers on 4)."""

    def __init__(self, profile, log):
        to_browser, from_browser = os.pipe(), os.pipe()
        # Above 4, so that moving them to 3 and 4 in the child cannot overwrite one another.
        ends = [fcntl.fcntl(fd, fcntl.F_DUPFD_CLOEXEC, 10) for fd in (to_browser[0], from_browser[1])]
        for fd in (to_browser[0], from_browser[1]):
            os.close(fd)
        log_fd = os.open(log, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        null = os.open(os.devnull, os.O_RDONLY)
        actions = [(os.POSIX_SPAWN_DUP2, null, 0), (os.POSIX_SPAWN_DUP2, log_fd, 1), (os.POSIX_SPAWN_DUP2, log_fd, 2),
                   (os.POSIX_SPAWN_DUP2, ends[0], 3), (os.POSIX_SPAWN_DUP2, ends[1], 4)]
        # Its own process group: its helper processes are ended with it.
        self.pid = os.posix_spawn(CHROMIUM, [CHROMIUM, *FLAGS, "--user-data-dir=" + profile], os.environ,
                                  file_actions=actions, setpgroup=0)
        for fd in ends + [log_fd, null]:
            os.close(fd)
        self.writer, self.reader = to_browser[1], from_browser[0]
        self.buffer = b""
        self.pending = []
        self.last_id = 0
        self.session = None

    def open_tab(self):
        """A tab of the window's width, whose pages and loads are reported."""
        target = self.command("Target.createTarget", {"url": "about:blank"}, seconds=START_SECONDS)["targetId"]
        self.session = self.command("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        for domain in ("Page", "Network"):
            self.command(domain + ".enable")
        self.command("Emulation.setDeviceMetricsOverride",
                     {"width": WIDTH, "height": HEIGHT, "deviceScaleFactor": 1, "mobile": False})

    def message(self, wanted, deadline):
        """The first message, queued or new, for which `wanted` holds; the others are queued."""
        for number, queued in enumerate(self.pending):
            if wanted(queued):
                return self.pending.pop(number)
        while True:
            while b"\0" in self.buffer:
                raw, self.buffer = self.buffer.split(b"\0", 1)
                received = json.loads(raw)
                if wanted(received):
                    return received
                self.pending.append(received)
            left = deadline - time.monotonic()
            if left <= 0 or not select.select([self.reader], [], [], left)[0]:
                raise TimeoutError("Chromium did not answer in time")
            data = os.read(self.reader, 1 << 20)
            if not data:
                raise EOFError("Chromium ended")
            self.buffer += data

    def command(self, method, params=None, seconds=LOAD_SECONDS):
        self.last_id += 1
        sent = {"id": self.last_id, "method": method, "params": params or {}}
        if self.session and not method.startswith(("Target.", "Browser.")):
            sent["sessionId"] = self.session
        os.write(self.writer, json.dumps(sent).encode() + b"\0")
        answer = self.message(lambda m: m.get("id") == sent["id"], time.monotonic() + seconds)
        if "error" in answer:
            raise RuntimeError("%s: %s" % (method, answer["error"].get("message")))
        return answer["result"]

    def load(self, url):
        """Opens the page and waits for it and everything it shows; what did not load, by URL."""
        self.pending.clear()
        navigated = self.command("Page.navigate", {"url": url})
        if navigated.get("errorText"):
            return {url: navigated["errorText"]}
        self.message(lambda m: m.get("method") == "Page.loadEventFired", time.monotonic() + LOAD_SECONDS)
        requested = {m["params"]["requestId"]: m["params"]["request"]["url"]
                     for m in self.pending if m.get("method") == "Network.requestWillBeSent"}
        return {requested.get(m["params"]["requestId"], "?"): m["params"]["errorText"]
                for m in self.pending if m.get("method") == "Network.loadingFailed"}

    def facts(self):
        return json.loads(self.command("Runtime.evaluate", {"expression": PAGE_FACTS, "returnByValue": True})
                          ["result"]["value"])

    def screenshot(self, png):
        size = self.command("Page.getLayoutMetrics")["cssContentSize"]
        clip = {"x": 0, "y": 0, "width": WIDTH, "height": size["height"], "scale": 1}
        shot = self.command("Page.captureScreenshot", {"format": "png", "captureBeyondViewport": True, "clip": clip})
        with open(png, "wb") as out:
            out.write(base64.b64decode(shot["data"]))

    def close(self):
        try:
            self.command("Browser.close", seconds=10)
        except (TimeoutError, EOFError, OSError, RuntimeError):
            pass
        deadline = time.monotonic() + 20
        while os.waitpid(self.pid, os.WNOHANG) == (0, 0):
            if time.monotonic() > deadline:
                os.killpg(self.pid, signal.SIGKILL)
                os.waitpid(self.pid, 0)
                break
            time.sleep(0.1)
        os.close(self.writer)
        os.close(self.reader)


def file_url(path):
    return "file://" + urllib.parse.quote(path)


def local_path(url, folder):
    """The file of the folder a file:// URL names (None for one outside it), and its anchor."""
    parts = urllib.parse.urlsplit(url)
    path = os.path.realpath(urllib.parse.unquote(parts.path))
    return (path if path.startswith(folder + os.sep) else None), parts.fragment


def shown(url, folder):
    """A URL as a message names it: a file of the folder by its path in it."""
    path, anchor = local_path(url, folder) if url.startswith("file:") else (None, "")
    return url if path is None else os.path.relpath(path, folder) + ("#" + anchor if anchor else "")


def check_page(browser, folder, page, problems):
    """Loads the page; its anchors and the pages it links to, with the anchors it asks of them."""
    name = os.path.relpath(page, folder)
    failed = browser.load(file_url(page))
    for url, why in sorted(failed.items()):
        problems.append("%s: %s does not load (%s)" % (name, shown(url, folder), why))
    if file_url(page) in failed:
        return set(), []
    facts = browser.facts()
    if facts["sheets"] == 0:
        problems.append("%s: has no stylesheet" % name)
    for picture in facts["pictures"]:
        if not picture["drawn"] and picture["src"] not in failed:
            problems.append("%s: picture %s is not drawn" % (name, shown(picture["src"], folder)))
    targets = []
    for url in facts["links"]:
        if urllib.parse.urlsplit(url).scheme != "file":
            problems.append("%s: link %s needs the network or another program" % (name, url))
            continue
        path, anchor = local_path(url, folder)
        if path is None:
            problems.append("%s: link %s leads outside the pages' folder" % (name, url))
        elif not os.path.isfile(path):
            problems.append("%s: link %s leads to no file" % (name, shown(url, folder)))
        elif path.endswith(".html"):
            targets.append((path, anchor))
    return set(facts["ids"]), targets


def load_every_page(folder, pages, shots, problems):
    """Each page's anchors and the pages it links to, from one browser; screenshots as asked."""
    anchors, links = {}, {}
    with tempfile.TemporaryDirectory(prefix="check-pages.") as scratch:
        log = os.path.join(scratch, "chromium.log")
        browser = Browser(os.path.join(scratch, "profile"), log)
        page = "the browser's start"
        try:
            browser.open_tab()
            for page in pages:
                anchors[page], links[page] = check_page(browser, folder, page, problems)
                relative = os.path.relpath(page, folder)
                if relative in shots:
                    browser.screenshot(shots.pop(relative))
        except (TimeoutError, EOFError) as why:
            with open(log, errors="replace") as text:
                sys.exit("check_pages: at %s: %s; Chromium said:\n%s" % (page, why, text.read()[-3000:]))
        finally:
            browser.close()
    return anchors, links


def between_pages(folder, pages, anchors, links):
    """What is wrong between the pages: anchors a link asks that its page lacks, pages the index does not reach."""
    problems = []
    for page, targets in links.items():
        for target, anchor in targets:
            if anchor and target in anchors and anchor not in anchors[target]:
                problems.append("%s: link to %s#%s: that page has no such anchor" % (
                    os.path.relpath(page, folder), os.path.relpath(target, folder), anchor))
    index = os.path.join(folder, "index.html")
    if index not in pages:
        problems.append("index.html: there is none")
    reached, to_visit = set(), [index]
    while to_visit:
        page = to_visit.pop()
        if page not in reached:
            reached.add(page)
            to_visit += [target for target, _ in links.get(page, [])]
    return problems + ["%s: no link reaches it from index.html" % os.path.relpath(p, folder)
                       for p in pages if p not in reached]


def main():
    arguments = sys.argv[1:]
    if (len(arguments) % 2 == 0 or any(a != "--screenshot" for a in arguments[1::2]) or
            any("=" not in a for a in arguments[2::2])):
        sys.exit(__doc__)
    folder = os.path.realpath(arguments[0])
    shots = dict(a.split("=", 1) for a in arguments[2::2])
    pages = sorted(os.path.join(parent, name) for parent, _, names in os.walk(folder)
                   for name in names if name.endswith(".html"))
    problems = []
    anchors, links = load_every_page(folder, pages, shots, problems)
    problems += between_pages(folder, pages, anchors, links)
    problems += ["--screenshot %s: no such page" % page for page in shots]
    if problems:
        sys.exit("check_pages: FAILED:\n  " + "\n  ".join(problems))
    print("ok: %d pages load in Chromium from file:// with every picture, stylesheet and link in place" % len(pages))


if __name__ == "__main__":
    main()
