/**
 * Where the Google and Apple buttons go, with the "Or continue with email" divider under them.
 * The buttons come with the shell's sign-in commands; until then this shows nothing, so that no
 * divider stands above the form with nothing to divide.
 */
export function SocialSignIn() {
  return null;
}
