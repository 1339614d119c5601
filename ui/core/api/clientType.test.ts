import { describe, expect, it } from "vitest";
import { clientTypeFor } from "./clientType";

const MAC_WEBVIEW =
  "Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 (KHTML, like Gecko)";
const LINUX_WEBKITGTK =
  "Mozilla/5.0 (X11; Ubuntu; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko) Version/17.0 Safari/605.1.15";
const WINDOWS_EDGE =
  "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36 Edg/120.0";

describe("clientTypeFor", () => {
  it.each([
    ["the Mac web view", MAC_WEBVIEW, "macos"],
    ["a Mac agent naming its Darwin kernel", `${MAC_WEBVIEW} Darwin/23.1.0`, "macos"],
    ["a bare Darwin agent", "Hourloom/1.25.0 CFNetwork/1490 Darwin/23.1.0", "macos"],
    ["WebKitGTK on Linux", LINUX_WEBKITGTK, "linux"],
    ["Windows", WINDOWS_EDGE, "windows"],
    ["a 32-bit Windows token", "SomeShell/1.0 (win32)", "windows"],
    ["an unknown platform", "SomeShell/1.0 (Haiku)", "desktop"],
    ["no user-agent", undefined, "desktop"],
    ["an empty user-agent", "", "desktop"],
  ])("inside the shell, %s gives %s", (_, agent, expected) => {
    expect(clientTypeFor(true, agent)).toBe(expected);
  });

  it("is web outside the shell whatever the agent says", () => {
    expect(clientTypeFor(false, MAC_WEBVIEW)).toBe("web");
    expect(clientTypeFor(false, WINDOWS_EDGE)).toBe("web");
  });
});
