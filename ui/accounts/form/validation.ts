// Local checks of the account forms, in the order the screens report them.

export type FieldErrors<Field extends string> = Partial<Record<Field, string>>;

const EMAIL_FORMAT = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
const MIN_PASSWORD_LENGTH = 8;

/** Not trimmed: a leading or trailing space makes the address invalid. */
export function emailError(email: string): string | undefined {
  if (email === "") return "Email is required";
  if (!EMAIL_FORMAT.test(email)) return "Please enter a valid email";
  return undefined;
}

function newPasswordError(password: string): string | undefined {
  if (password === "") return "Password is required";
  if (password.length < MIN_PASSWORD_LENGTH) return "Password must be at least 8 characters";
  return undefined;
}

function confirmationError(password: string, confirmation: string): string | undefined {
  if (confirmation === "") return "Please confirm your password";
  if (confirmation !== password) return "Passwords do not match";
  return undefined;
}

/** Drops the fields without an error, so that "no errors" is an empty object. */
export function presentErrors<Field extends string>(
  errors: Record<Field, string | undefined>,
): FieldErrors<Field> {
  const present: FieldErrors<Field> = {};
  for (const field of Object.keys(errors) as Field[]) {
    const message = errors[field];
    if (message !== undefined) present[field] = message;
  }
  return present;
}

export function hasErrors(errors: object): boolean {
  return Object.keys(errors).length > 0;
}

export function validateSignIn(email: string, password: string) {
  return presentErrors({
    email: emailError(email),
    password: password === "" ? "Password is required" : undefined,
  });
}

export function validateSignUp(email: string, password: string, passwordConfirm: string) {
  return presentErrors({
    email: emailError(email),
    password: newPasswordError(password),
    passwordConfirm: confirmationError(password, passwordConfirm),
  });
}

export function validateNewPassword(newPassword: string, newPasswordConfirm: string) {
  return presentErrors({
    newPassword: newPasswordError(newPassword),
    newPasswordConfirm: confirmationError(newPassword, newPasswordConfirm),
  });
}

/** Editing a field clears its error at once; the others stay until the next submit. */
export function withoutError<Field extends string>(
  errors: FieldErrors<Field>,
  field: Field,
): FieldErrors<Field> {
  if (!(field in errors)) return errors;
  return Object.fromEntries(
    Object.entries(errors).filter(([key]) => key !== field),
  ) as FieldErrors<Field>;
}
