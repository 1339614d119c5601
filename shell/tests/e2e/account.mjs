// An account for the screen cases: made through the backend's API, then signed in through the
// program's own form.
import { PASSWORD, newAccount } from "../../../e2e/support/account.mjs";
import { freshProgram, waitFor } from "./harness.mjs";

/**
 * Signs `account` ({ email, onboarded }) in through the program's form and waits for the screen
 * it lands on: the track screen, or the welcome screen for an account not through onboarding
 * (which passes the track screen on its way there).
 */
export async function signInThroughForm(session, { email, onboarded = true }) {
  await session.navigate("hourloom://app/signin");
  await session.type(
    await waitFor("the form", () => session.find('input[autocomplete="email"]')),
    email,
  );
  await session.type(await session.find('input[type="password"]'), PASSWORD);
  await session.click(await session.find('form button[type="submit"]'));
  const landings = onboarded ? ["/track"] : ["/track", "/onboarding"];
  await waitFor(landings.join(" or "), async () => landings.includes(await session.path()));
}

/**
 * The program with a fresh profile (`env` added to its environment) and a new account (as
 * newAccount makes it) signed in through its form: what freshProgram gives, and the account.
 */
export async function signedInProgram(prefix, { env = {}, onboarded = true } = {}) {
  const program = await freshProgram(env);
  try {
    const account = await newAccount(program.origin, { prefix, onboarded });
    await signInThroughForm(program.session, account);
    return { ...program, account };
  } catch (error) {
    await program.session.close();
    throw error;
  }
}
