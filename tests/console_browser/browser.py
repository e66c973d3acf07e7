"""Debian's headless Chromium driven by Selenium through /usr/bin/chromedriver, with the waits
the console's pages need (every one bounded), the axe-core audit and full-page screenshots."""

import json
import os
import re
import shutil
import tempfile

from selenium import webdriver
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

CHROMEDRIVER = "/usr/bin/chromedriver"
CHROMIUM = "/usr/bin/chromium"
WAIT = 15  # seconds for a page or a control to appear
WIDTH = 1280

# The network here is closed: without these Chromium stalls on connections of its own.
FLAGS = ["--headless", "--no-sandbox", "--disable-gpu", "--disable-quic", "--no-first-run",
         "--disable-background-networking", "--disable-component-update", "--disable-sync",
         "--disable-dev-shm-usage", f"--window-size={WIDTH},900", "--lang=uk"]


def missing():
    """Why the browser cannot run here, or None."""
    for path in (CHROMEDRIVER, CHROMIUM):
        if not os.path.exists(path):
            return f"{path} is missing: install chromium and chromium-driver"
    return None


class Browser:
    def __init__(self, base):
        self.base = base
        self.profile = tempfile.mkdtemp(prefix="quorin-console-chromium-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        for flag in FLAGS:
            options.add_argument(flag)
        options.add_argument(f"--user-data-dir={self.profile}")
        options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        self.driver.set_page_load_timeout(WAIT)
        self.driver.set_script_timeout(WAIT)

    def quit(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def wait(self, condition, bound=WAIT, message=""):
        """condition(driver) polled until truthy; its value."""
        return WebDriverWait(self.driver, bound, poll_frequency=0.1).until(condition, message)

    def open(self, route):
        """Loads the console at #/route and waits until that page is drawn."""
        self.driver.get(f"{self.base}/#/{route}")
        return self.wait_page(route)

    def wait_page(self, route=None, bound=WAIT):
        """Waits until <main> shows the page for #/route (any page when None)."""
        def drawn(driver):
            main = driver.find_element(By.ID, "main")
            shown = main.get_attribute("data-shown")
            if main.get_attribute("aria-busy") != "false" or shown is None:
                return False
            return route is None or shown == f"#/{route}"
        self.wait(drawn, bound, f"page #/{route} not drawn")
        return self.driver.find_element(By.ID, "main")

    def go(self, route):
        """Moves to #/route inside the running application."""
        self.driver.execute_script("window.location.hash = arguments[0];", f"#/{route}")
        return self.wait_page(route)

    def heading(self):
        """The page's <h1> text, read in one script (a redraw may replace it at any moment)."""
        return self.driver.execute_script(
            "const h = document.querySelector('main h1'); return h ? h.textContent : null;")

    def find(self, css):
        return self.wait(lambda d: d.find_element(By.CSS_SELECTOR, css), message=css)

    def status(self):
        return self.driver.execute_script("return document.getElementById('status').textContent;")

    def fetch(self, method, path, body=None, headers=None):
        """A request made by the page's own JavaScript (same origin, its cookie):
        {status, answer}."""
        script = """
            const [method, path, body, headers, done] = arguments;
            const init = {method, headers: Object.assign({'Content-Type': 'application/json'},
                headers || {}), credentials: 'same-origin'};
            if (body !== null) init.body = JSON.stringify(body);
            fetch('/api/v1/' + path, init)
                .then(async (r) => done({status: r.status,
                                         answer: await r.json().catch(() => null)}))
                .catch((e) => done({status: 0, answer: String(e)}));
        """
        return self.driver.execute_async_script(script, method, path, body, headers or {})

    def problems(self):
        """Script errors and refused loads (a Content-Security-Policy violation among them)
        the browser logged since the last call. An API answer of 4xx is not one: the pages ask
        /api/v1/me before signing in, and the tests provoke refusals on purpose."""
        return [entry["message"] for entry in self.driver.get_log("browser")
                if entry["level"] == "SEVERE" and
                not re.search(r"/api/v1/\S* - Failed to load resource: the server responded "
                              r"with a status of 4\d\d", entry["message"])]

    def audit(self, axe_source):
        """axe-core run on the page as it is: the violations of serious or critical impact."""
        self.driver.execute_script(axe_source)
        result = self.driver.execute_async_script("""
            const done = arguments[arguments.length - 1];
            axe.run(document, {resultTypes: ['violations']})
                .then((r) => done(JSON.stringify(r.violations.map((v) => ({
                    id: v.id, impact: v.impact, help: v.help,
                    nodes: v.nodes.map((n) => n.target.join(' '))})))))
                .catch((e) => done(JSON.stringify([{id: 'axe-error', impact: 'critical',
                    help: String(e), nodes: []}])));
        """)
        return [v for v in json.loads(result) if v["impact"] in ("serious", "critical")]

    def screenshot(self, path):
        """The whole page, however long, at the usual width."""
        height = self.driver.execute_script(
            "return Math.max(document.documentElement.scrollHeight, document.body.scrollHeight);")
        self.driver.set_window_size(WIDTH, min(max(int(height) + 120, 700), 4000))
        try:
            self.driver.save_screenshot(path)
        finally:
            self.driver.set_window_size(WIDTH, 900)


__all__ = ["Browser", "missing", "TimeoutException", "By", "WAIT"]
