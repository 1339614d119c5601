import { afterAll, beforeAll, beforeEach } from "vitest";
import { openBrowser, type Browser, type BrowserOptions } from "./browser";
import { forgetSession } from "./flows";
import { startServer, type RunningServer } from "./server";

export interface Suite {
  readonly server: RunningServer;
  readonly browser: Browser;
}

/**
 * One server and one browser for the test file; every test starts signed out, with no
 * preferences left by the one before.
 */
export function browserSuite(options: BrowserOptions = {}): Suite {
  let server: RunningServer | undefined;
  let browser: Browser | undefined;
  const suite: Suite = {
    get server() {
      if (!server) throw new Error("The server did not start");
      return server;
    },
    get browser() {
      if (!browser) throw new Error("The browser did not start");
      return browser;
    },
  };

  beforeAll(async () => {
    server = await startServer();
    browser = await openBrowser(options);
  });

  afterAll(async () => {
    // Either may be missing when the start failed; that failure is the one reported.
    await browser?.close();
    await server?.stop();
  });

  beforeEach(async () => {
    await forgetSession(suite.browser.page, suite.server.origin);
  });

  return suite;
}
