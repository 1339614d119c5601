import { describe, expect, it } from "vitest";
import { CONFIGURED_SOCIAL } from "../../testing/socialSettings";
import { offeredProviders, type SocialSettings } from "./socialSettings";

describe("the providers a build offers", () => {
  it.each([
    ["every setting", {}, { google: true, apple: true }],
    [
      "no settings",
      { googleClientId: "", appleServiceId: "", publicWebOrigin: "" },
      {
        google: false,
        apple: false,
      },
    ],
    ["no Google client", { googleClientId: "" }, { google: false, apple: true }],
    ["a blank Google client", { googleClientId: "  " }, { google: false, apple: true }],
    ["no Apple service", { appleServiceId: "" }, { google: true, apple: false }],
    ["no public origin", { publicWebOrigin: "" }, { google: true, apple: false }],
    [
      "a public origin that is no address",
      { publicWebOrigin: "hourloom" },
      {
        google: true,
        apple: false,
      },
    ],
  ])("%s", (_, changes: Partial<SocialSettings>, offered) => {
    expect(offeredProviders({ ...CONFIGURED_SOCIAL, ...changes })).toEqual(offered);
  });
});
