"""The office console in a real browser: headless Chromium against a quorin-server over a real
PostgreSQL site book, with virtual panels calling in. Run by ctest (console_browser_tests);
QUORIN_CONSOLE_SCREENSHOTS=FOLDER also writes every page, in both languages, as
console-<page>-<language>.png there."""

import os
import shutil
import tempfile
import time
import unittest

import world

SERVER = os.environ.get("QUORIN_SERVER", "")
CLI = os.environ.get("QUORIN_CLI", "")
SIM = os.environ.get("QUORIN_SIM", "")
SOURCE = os.environ.get("QUORIN_SOURCE_DIR",
                        os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
AXE = os.path.join(os.environ.get("QUORIN_CONSOLE_TEST_DEPS",
                                  os.path.join(SOURCE, "build", "console-test-deps")),
                   "node_modules", "axe-core", "axe.min.js")
SCREENSHOTS = os.environ.get("QUORIN_CONSOLE_SCREENSHOTS", "")

ADMIN = ("admin", "correct horse 1")
VIEWER = ("vera", "viewer password")
INSTALLER = ("inna", "installer pass")  # group "north": panel 0
ZONE_NAME = "<img src=x>"  # zone names hold 16 characters
JOBS_BOUND = 90  # seconds for the panels' work; they call in every half second

W = None  # the world every test shares (setUpModule)


def closed_window():
    """A time window of the server's clock (this computer's) that opens in two hours."""
    start = time.localtime(time.time() + 2 * 3600).tm_hour
    return f"{start:02d}:00-{(start + 1) % 24:02d}:00"


class World:
    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="quorin-console-")
        self.postgres = world.Postgres()
        self.server = None
        self.fleet = None
        self.browser = None
        self.panels = {}  # panel index -> book id

    def start(self):
        for name, path in (("QUORIN_SERVER", SERVER), ("QUORIN_CLI", CLI), ("QUORIN_SIM", SIM)):
            if not path or not os.path.exists(path):
                raise unittest.SkipTest(f"{name} does not name a program (run through ctest)")
        from browser import missing
        if missing():
            raise unittest.SkipTest(missing())
        if not self.postgres.start():
            raise unittest.SkipTest(self.postgres.reason)
        self.book = self.postgres.create("console")
        assert self.book, self.postgres.reason
        self.quorin(["book", "migrate"])
        for (name, password), role in ((ADMIN, "administrator"), (VIEWER, "viewer"),
                                       (INSTALLER, "installer")):
            self.quorin(["user", "add", name, "--role", role], password + "\n")

        self.server = world.Server(SERVER, self.book, self.dir, world.free_port())
        assert world.wait_until(lambda: self.server.ready() or not self.server.alive(), 30) \
            and self.server.alive(), self.server.log()
        self.api = world.ApiClient(self.server.base)
        assert self.api.login(*ADMIN) == 200

        # Enrolment: each panel's first call adds it with a full read, its first snapshot.
        self.start_fleet()
        self.wait_jobs("done", 2)
        for i in (0, 1):
            status, answer = self.api.call("GET", f"panels?search={world.fleet_imei(i)}")
            assert status == 200 and answer["total"] == 1, answer
            self.panels[i] = answer["panels"][0]["id"]
        # The journal archive; the standard configuration written, then the same with zone 1
        # named as markup: the newest two snapshots differ in that name.
        imei = f"imei:{world.fleet_imei(0)}"
        self.quorin(["job", "add", imei, "journal"])
        self.quorin(["job", "add", imei, "write",
                     os.path.join(SOURCE, "resources", "1_Start.zor")])
        self.wait_jobs("done", 4)
        self.quorin(["job", "add", imei, "write", self.configuration_with_zone_name(ZONE_NAME)])
        self.wait_jobs("done", 5)
        self.fleet.stop()
        self.fleet = None
        for i, (name, address) in enumerate((("Пекарня «Колосок»", "Київ, Хрещатик 1"),
                                             ("Shop 7", "Lviv, Rynok 7"))):
            status, _ = self.api.call("PATCH", f"panels/{self.panels[i]}",
                                      {"name": name, "address": address,
                                       "expectedInterval": 3600})
            assert status == 200
        for path in (f"panels/{self.panels[0]}", f"users/{INSTALLER[0]}"):
            assert self.api.call("PATCH", path, {"groups": ["north"]})[0] == 200
        status, answer = self.api.call("GET", f"panels/{self.panels[0]}/snapshots")
        self.diff_pair = sorted(s["id"] for s in answer["snapshots"])[-2:]

        from browser import Browser
        self.browser = Browser(self.server.base)

    def quorin(self, args, stdin=""):
        code, out, err = world.cli(CLI, self.book, args, stdin)
        assert code == 0, f"quorin {' '.join(args)}: {err}"
        return code, out, err

    def start_fleet(self):
        self.fleet = world.Fleet(SIM, self.server.panel_endpoint, self.dir)

    def wait_jobs(self, state, n):
        def count():
            status, answer = self.api.call("GET", f"jobs?state={state}")
            return status == 200 and answer["total"] >= n
        assert world.wait_until(count, JOBS_BOUND), self.server.log()[-4000:]

    def configuration_with_zone_name(self, name):
        """The standard configuration with zone 1 renamed: what a write job sends."""
        with open(os.path.join(SOURCE, "resources", "1_Start.zor"), "rb") as f:
            text = f.read()
        changed = text.replace(b"RAM_ZONES_TEXT0=Zone 1\r\n",
                               b"RAM_ZONES_TEXT0=" + name.encode("ascii") + b"\r\n")
        assert changed != text
        path = os.path.join(self.dir, "zone-%s.zor" % "".join(c if c.isalnum() else "_"
                                                             for c in name))
        with open(path, "wb") as f:
            f.write(changed)
        return path

    def stop(self):
        for part in (self.browser and self.browser.quit, self.fleet and self.fleet.stop,
                     self.server and self.server.stop, self.postgres.stop):
            if part:
                try:
                    part()
                except Exception:  # noqa: BLE001 - the rest still has to stop
                    pass
        shutil.rmtree(self.dir, ignore_errors=True)


def setUpModule():
    global W
    W = World()
    try:
        W.start()
    except BaseException:
        W.stop()
        raise


def tearDownModule():
    if W:
        W.stop()


class ConsoleTest(unittest.TestCase):
    def setUp(self):
        self.b = W.browser
        self.driver = self.b.driver
        self.sign_out()

    def sign_out(self):
        """A fresh start: no session, the default language."""
        self.driver.get(W.server.base + "/")
        self.b.wait_page()
        self.driver.delete_all_cookies()
        self.driver.execute_script("window.localStorage.clear();")
        self.b.problems()

    def sign_in(self, user, password, keyboard=False):
        from selenium.webdriver.common.keys import Keys
        self.b.open("login")
        name = self.b.find("input[name=user]")
        if keyboard:
            # Only the keyboard: the page's heading has the focus, Tab leads to the name, Tab
            # to the password, Enter sends.
            active = lambda: self.driver.switch_to.active_element
            self.assertEqual(active().get_attribute("id"), "page-heading")
            active().send_keys(Keys.TAB)
            self.assertEqual(active().get_attribute("name"), "user")
            active().send_keys(user, Keys.TAB)
            self.assertEqual(active().get_attribute("name"), "password")
            active().send_keys(password, Keys.ENTER)
        else:
            name.send_keys(user)
            self.b.find("input[name=password]").send_keys(password)
            self.b.find("form.login button[type=submit]").click()
        self.b.wait_page("panels")

    def choose_language(self, language):
        """Picks the language in the page's own selector and waits until the page speaks it."""
        from selenium.webdriver.support.ui import Select
        Select(self.b.find("#language")).select_by_value(language)
        self.b.wait(lambda d: d.execute_script(
            "const m = document.getElementById('main');"
            "return m.getAttribute('aria-busy') === 'false' &&"
            "    m.getAttribute('data-language') === arguments[0] &&"
            "    document.documentElement.lang === arguments[0];", language))

    def keep_ukrainian(self):
        """The signed-in user's language back to the default, for the tests after this one."""
        self.b.fetch("PUT", "me/language", {"language": "uk"},
                     {"X-CSRF-Token": self.b.fetch("GET", "me")["answer"]["csrf"]})

    # Read in one script: the list redraws itself while the test looks at it.
    def job_state(self, job):
        return self.driver.execute_script(
            "const cell = document.querySelector(`tr[data-job=\"${arguments[0]}\"] [data-state]`);"
            "return cell ? cell.getAttribute('data-state') : null;", job)

    def tearDown(self):
        problems = self.b.problems()
        self.assertEqual(problems, [], "script errors or refused loads in the browser")


class OfficeRound(ConsoleTest):
    def test_find_compare_queue_watch_and_cancel(self):
        from browser import By
        self.sign_in(*ADMIN, keyboard=True)

        # Find a panel by a piece of its address.
        search = self.b.find("input[type=search]")
        search.send_keys("Хрещатик")
        self.b.find("form.search button[type=submit]").click()
        self.b.wait_page("panels?search=%D0%A5%D1%80%D0%B5%D1%89%D0%B0%D1%82%D0%B8%D0%BA")
        rows = self.driver.find_elements(By.CSS_SELECTOR, "main tbody tr")
        self.assertEqual(len(rows), 1)
        self.assertIn("Київ, Хрещатик 1", rows[0].text)
        rows[0].find_element(By.TAG_NAME, "a").click()
        panel = W.panels[0]
        self.b.wait_page(f"panel/{panel}")
        self.assertIn("Пекарня «Колосок»", self.b.heading())

        # The difference of its newest two snapshots (offered first): the two writes.
        self.driver.find_element(By.CSS_SELECTOR, f'a[href="#/panel/{panel}/snapshots"]').click()
        self.b.wait_page(f"panel/{panel}/snapshots")
        self.assertGreaterEqual(
            len(self.driver.find_elements(By.CSS_SELECTOR, "main table")[0]
                .find_elements(By.CSS_SELECTOR, "tbody tr")), 2)
        self.b.find("#diff-heading + form button[type=submit]").click()
        self.b.wait(lambda d: "a=" in d.find_element(By.ID, "main").get_attribute("data-shown"))
        diff = self.driver.find_elements(By.CSS_SELECTOR, "main table")[-1]
        names = [row for row in diff.find_elements(By.CSS_SELECTOR, "tbody tr")
                 if ZONE_NAME in row.text]
        self.assertTrue(names, diff.text)
        self.assertIn("Zone 1", names[0].text)  # before

        # A read queued here runs when the panel calls in; the page follows it to "done".
        self.b.go(f"panel/{panel}/jobs")
        read = self.queue("read")
        self.assertEqual(self.job_state(read), "queued")
        # A .zor file uploaded for a write in a time window that is closed now: it stays queued,
        # and is cancelled from the page.
        write = self.queue("write-file", closed_window(),
                           W.configuration_with_zone_name("Zone 1 again"))
        W.start_fleet()
        try:
            self.b.wait(lambda d: self.job_state(read) == "done", JOBS_BOUND,
                        "the read did not reach done on the page")
            # Announced in the live region: "Job N (read): done."
            self.b.wait(lambda d: f" {read} " in self.b.status(), 10,
                        "the read's end was not announced")
            self.assertEqual(self.job_state(write), "queued")
            self.b.find(f'tr[data-job="{write}"] button.cancel').click()
            self.b.wait(lambda d: self.job_state(write) == "cancelled", 10)
        finally:
            W.fleet.stop()
            W.fleet = None
        status, answer = W.api.call("GET", "jobs?state=cancelled")
        cancelled = {j["id"]: j for j in answer["jobs"]}
        self.assertIn(write, cancelled)
        self.assertEqual(cancelled[write]["kind"], "write")
        self.assertEqual(cancelled[write]["attempts"], 0)
        self.assertGreater(cancelled[write]["payloadSize"], 0)

    def job_ids(self):
        return set(self.driver.execute_script(
            "return [...document.querySelectorAll('tr[data-job]')].map((r) => +r.dataset.job);"))

    def queue(self, kind, window="", upload=""):
        """Queues a job of kind with the page's form (upload: the .zor file to send); its number
        once the list shows it."""
        from selenium.webdriver.support.ui import Select
        before = self.job_ids()
        Select(self.b.find("select[name=kind]")).select_by_value(kind)
        if upload:
            self.b.find("input[name=zor]").send_keys(upload)
        if window:
            self.b.find("input[name=window]").send_keys(window)
        self.b.find("form.queue button[type=submit]").click()
        new = self.b.wait(lambda d: self.job_ids() - before, message=f"no new {kind} job")
        self.assertEqual(len(new), 1)
        return new.pop()


class Details(ConsoleTest):
    def test_details_edited_on_the_page_reach_the_book(self):
        from selenium.webdriver.support.ui import Select
        self.sign_in(*ADMIN)
        panel = W.panels[1]
        self.b.go(f"panel/{panel}")
        note = self.b.find("textarea[name=note]")
        note.clear()
        note.send_keys("Ключ у сусідів\nкод хвіртки 12")
        amount = self.b.find("input[name=interval]")
        amount.clear()
        amount.send_keys("2")
        Select(self.b.find("select[name=unit]")).select_by_value("86400")
        self.b.find("form.edit button[type=submit]").click()
        self.b.wait(lambda d: "ok" in d.find_element("id", "status").get_attribute("class"),
                    message="no word that the details were saved")
        status, answer = W.api.call("GET", f"panels/{panel}")
        self.assertEqual((answer["note"], answer["expectedInterval"], answer["name"]),
                         ("Ключ у сусідів\nкод хвіртки 12", 2 * 86400, "Shop 7"))


class ServerRefusals(ConsoleTest):
    def test_viewer_may_look_but_the_server_refuses_a_queue(self):
        self.sign_in(*VIEWER)
        panel = W.panels[1]
        self.b.go(f"panel/{panel}/jobs")
        self.assertEqual(self.driver.find_elements("css selector", "form.queue"), [])
        me = self.b.fetch("GET", "me")
        self.assertEqual(me["answer"]["role"], "viewer")
        # The hidden form is not the control: the server itself refuses the viewer.
        before = W.api.call("GET", f"panels/{panel}/jobs")[1]["total"]
        answer = self.b.fetch("POST", f"panels/{panel}/jobs", {"kind": "read"},
                              {"X-CSRF-Token": me["answer"]["csrf"]})
        self.assertEqual((answer["status"], answer["answer"]["error"]), (403, "forbidden"))
        self.assertEqual(W.api.call("GET", f"panels/{panel}/jobs")[1]["total"], before)

    def test_an_installer_queues_for_the_panels_of_their_groups_only(self):
        self.sign_in(*INSTALLER)
        token = self.b.fetch("GET", "me")["answer"]["csrf"]
        self.b.go(f"panel/{W.panels[0]}/jobs")
        self.assertTrue(self.driver.find_elements("css selector", "form.queue"))
        self.b.go(f"panel/{W.panels[1]}/jobs")
        self.assertEqual(self.driver.find_elements("css selector", "form.queue"), [])
        answer = self.b.fetch("POST", f"panels/{W.panels[1]}/jobs", {"kind": "clock"},
                              {"X-CSRF-Token": token})
        self.assertEqual((answer["status"], answer["answer"]["error"]), (403, "forbidden"))

    def test_a_change_without_the_csrf_token_is_refused(self):
        self.sign_in(*ADMIN)
        panel = W.panels[1]
        token = self.b.fetch("GET", "me")["answer"]["csrf"]
        for headers in ({}, {"X-CSRF-Token": "not-the-token"}):
            answer = self.b.fetch("PATCH", f"panels/{panel}", {"name": "forged"}, headers)
            self.assertEqual((answer["status"], answer["answer"]["error"]), (403, "csrf"),
                             headers)
            answer = self.b.fetch("POST", f"panels/{panel}/jobs", {"kind": "clock"}, headers)
            self.assertEqual(answer["status"], 403, headers)
        self.assertEqual(W.api.call("GET", f"panels/{panel}")[1]["name"], "Shop 7")
        # The same change with the session's token goes through.
        answer = self.b.fetch("PATCH", f"panels/{panel}", {"note": "checked"},
                              {"X-CSRF-Token": token})
        self.assertEqual(answer["status"], 200)


class TextStaysText(ConsoleTest):
    def test_markup_in_the_book_is_shown_as_text(self):
        self.sign_in(*ADMIN)
        panel = W.panels[0]
        main = self.b.go(f"panel/{panel}/snapshots?{self.diff_query()}")
        cells = [c.text for c in main.find_elements("css selector", "td")]
        self.assertIn(ZONE_NAME, cells)
        self.assertEqual(self.driver.execute_script(
            "return document.querySelectorAll('main img, main script').length;"), 0)
        # A panel named as a script shows its name, in the list and on its page.
        name = "<script>x()</script>"
        W.api.call("PATCH", f"panels/{W.panels[1]}", {"name": name})
        try:
            main = self.b.go("panels?search=Lviv")
            self.assertIn(name, main.text)
            main = self.b.go(f"panel/{W.panels[1]}")
            self.assertIn(name, self.b.heading())
            self.assertEqual(self.driver.execute_script(
                "return document.querySelectorAll('main script').length;"), 0)
        finally:
            W.api.call("PATCH", f"panels/{W.panels[1]}", {"name": "Shop 7"})

    @staticmethod
    def diff_query():
        return f"a={W.diff_pair[0]}&b={W.diff_pair[1]}"


class Languages(ConsoleTest):
    def test_ukrainian_by_default_english_chosen_and_kept(self):
        self.sign_in(*ADMIN)
        html = lambda: self.driver.find_element("css selector", "html").get_attribute("lang")
        nav = lambda: self.driver.find_element("id", "nav").text
        self.assertEqual(html(), "uk")
        self.assertIn("Прилади", nav())
        try:
            self.choose_language("en")
            self.assertEqual(self.b.heading(), "Panels")
            self.assertEqual(html(), "en")
            self.assertIn("Panels", nav())
            # Kept by the server for this user: a new session in a clean browser is English.
            self.sign_out()
            self.sign_in(*ADMIN)
            self.assertEqual(html(), "en")
            self.assertIn("Jobs", nav())
        finally:
            self.keep_ukrainian()
        # Both tables hold the same texts.
        missing = self.driver.execute_async_script("""
            const done = arguments[0];
            import('/static/texts.js').then((m) => {
                const uk = m.keys('uk'), en = m.keys('en');
                done(uk.filter((k) => !en.includes(k)).concat(en.filter((k) => !uk.includes(k))));
            });""")
        self.assertEqual(missing, [])


class Journal(ConsoleTest):
    def test_alarms_only_and_the_same_selection_as_csv(self):
        from browser import By
        self.sign_in(*ADMIN)
        panel = W.panels[0]
        self.b.go(f"panel/{panel}/journal")
        every = W.api.call("GET", f"panels/{panel}/journal")[1]["total"]
        self.assertGreater(every, 0)
        self.b.find("#alarms-only").click()
        self.b.find("#journal-heading ~ form button[type=submit]").click()
        self.b.wait_page(f"panel/{panel}/journal?alarms=1")
        alarms = W.api.call("GET", f"panels/{panel}/journal?alarms=1")[1]["total"]
        self.assertLessEqual(alarms, every)
        self.assertGreater(alarms, 0)
        # Every row an alarm: marked so, its event number (after the Contact ID qualifier) of
        # category 1.
        rows = self.driver.find_elements(By.CSS_SELECTOR, "main tbody tr")
        self.assertEqual(len(rows), min(alarms, 50))
        for row in rows:
            self.assertTrue(row.find_elements(By.CSS_SELECTOR, ".mark.alarm"), row.text)
            code = row.find_elements(By.TAG_NAME, "td")[1].text
            self.assertEqual(code[1], "1", row.text)
        # The download link carries the filter: the same rows as CSV.
        link = self.b.find("a[download$='.csv']").get_attribute("href")
        self.assertIn("alarms=1", link)
        csv = self.driver.execute_async_script("""
            const done = arguments[1];
            fetch(arguments[0], {credentials: 'same-origin'})
                .then(async (r) => done([r.status, r.headers.get('Content-Type'), await r.text()]))
                .catch((e) => done([0, '', String(e)]));""", link)
        self.assertEqual(csv[0], 200)
        self.assertIn("text/csv", csv[1])
        lines = csv[2].strip().splitlines()
        self.assertTrue(lines[0].startswith("occurredAt,"), lines[0])
        self.assertEqual(len(lines) - 1, alarms)


def pages():
    """Every page of the console as (name, route), for the audit and the screenshots."""
    p = W.panels[0]
    return [
        ("panels", "panels"),
        ("panel", f"panel/{p}"),
        ("snapshots", f"panel/{p}/snapshots?{TextStaysText.diff_query()}"),
        ("journal", f"panel/{p}/journal"),
        ("panel-jobs", f"panel/{p}/jobs"),
        ("activity", f"panel/{p}/activity"),
        ("jobs", "jobs"),
        ("users", "users"),
        ("audit", "audit"),
    ]


class Accessibility(ConsoleTest):
    def test_no_serious_or_critical_violation_on_any_page(self):
        if not os.path.exists(AXE):
            self.skipTest(f"no {AXE}: run scripts/console-test-deps.sh")
        with open(AXE, encoding="utf-8") as f:
            axe = f.read()
        found = {}
        self.b.open("login")
        found["login"] = self.b.audit(axe)
        self.sign_in(*ADMIN)
        try:
            for language in ("uk", "en"):
                self.choose_language(language)
                for name, route in pages():
                    self.b.go(route)
                    found[f"{name}-{language}"] = self.b.audit(axe)
        finally:
            self.keep_ukrainian()
        self.assertEqual({k: v for k, v in found.items() if v}, {})

    def test_keyboard_focus_is_drawn(self):
        from selenium.webdriver.common.keys import Keys
        self.sign_in(*ADMIN)
        self.b.go("panels")
        # From the page's heading, Tab reaches the search field, and its focus ring shows.
        self.driver.switch_to.active_element.send_keys(Keys.TAB)
        ring = self.driver.execute_script(
            "const e = document.activeElement, s = getComputedStyle(e);"
            "return [e.name, s.outlineStyle, parseFloat(s.outlineWidth)];")
        self.assertEqual(ring[:2], ["search", "solid"])
        self.assertGreaterEqual(ring[2], 2)


class Screenshots(ConsoleTest):
    def test_every_page_in_both_languages(self):
        if not SCREENSHOTS:
            self.skipTest("QUORIN_CONSOLE_SCREENSHOTS names no folder")
        os.makedirs(SCREENSHOTS, exist_ok=True)
        # A job waiting for its window, so the lists show one with its cancel button.
        status, waiting = W.api.call("POST", f"panels/{W.panels[1]}/jobs",
                                     {"kind": "journal", "window": closed_window()})
        self.assertEqual(status, 201)
        self.sign_in(*ADMIN)
        try:
            for language in ("uk", "en"):
                self.choose_language(language)
                for name, route in pages():
                    self.b.go(route)
                    self.b.screenshot(os.path.join(SCREENSHOTS,
                                                   f"console-{name}-{language}.png"))
                self.b.fetch("POST", "logout", None,
                             {"X-CSRF-Token": self.b.fetch("GET", "me")["answer"]["csrf"]})
                self.b.open("login")
                self.b.screenshot(os.path.join(SCREENSHOTS, f"console-login-{language}.png"))
                self.sign_in(*ADMIN)
        finally:
            self.keep_ukrainian()
            W.api.call("DELETE", f"jobs/{waiting['id']}")


if __name__ == "__main__":
    unittest.main()
