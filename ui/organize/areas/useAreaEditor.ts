import { useCallback, useState } from "react";
import { fieldMessage } from "../../core/api/failures";
import { DEFAULT_COLOR } from "../../catalogue/palette";
import type { Area, AreaFields } from "../../core/records";
import { validateAreaName } from "./areaRules";

export interface AreaEditorState {
  open: boolean;
  /** The area being edited; null while adding. */
  editingId: number | null;
  name: string;
  color: string;
  nameError: string | null;
  nameTouched: boolean;
  submitted: boolean;
  saving: boolean;
}

const CLOSED: AreaEditorState = {
  open: false,
  editingId: null,
  name: "",
  color: DEFAULT_COLOR,
  nameError: null,
  nameTouched: false,
  submitted: false,
  saving: false,
};

interface Saving {
  addArea: (payload: AreaFields) => Promise<unknown>;
  updateArea: (id: number, payload: AreaFields) => Promise<unknown>;
}

/** The add and edit dialog's working copy, its checks and its save. */
export function useAreaEditor({ addArea, updateArea }: Saving) {
  const [state, setState] = useState<AreaEditorState>(CLOSED);

  const openForNew = useCallback(() => {
    setState({ ...CLOSED, open: true });
  }, []);

  const openForEdit = useCallback((area: Area) => {
    setState({
      ...CLOSED,
      open: true,
      editingId: area.id,
      name: area.name,
      color: area.color ?? DEFAULT_COLOR,
    });
  }, []);

  // Closing forgets everything typed.
  const close = useCallback(() => {
    setState(CLOSED);
  }, []);

  const setName = useCallback((name: string) => {
    // Once an error shows, it follows the typing, so that a mended name clears it at once.
    setState((current) => ({
      ...current,
      name,
      nameError: current.nameError === null ? null : validateAreaName(name),
    }));
  }, []);

  const setColor = useCallback((color: string) => {
    setState((current) => ({ ...current, color }));
  }, []);

  const leaveName = useCallback(() => {
    setState((current) => ({
      ...current,
      nameTouched: true,
      nameError: validateAreaName(current.name),
    }));
  }, []);

  const save = useCallback(async () => {
    const { name, color, editingId, saving } = state;
    if (saving) return;
    const nameError = validateAreaName(name);
    setState((current) => ({ ...current, submitted: true, nameError }));
    if (nameError) return;

    setState((current) => ({ ...current, saving: true }));
    // The name goes as typed; the backend keeps its own trimmed copy.
    const payload: AreaFields = { name, color };
    try {
      if (editingId === null) await addArea(payload);
      else await updateArea(editingId, payload);
      setState(CLOSED);
    } catch (failure) {
      // A name message goes under the field; any other failure was a notice already.
      setState((current) => ({
        ...current,
        saving: false,
        nameError: fieldMessage(failure, "name") ?? null,
        nameTouched: true,
      }));
    }
  }, [state, addArea, updateArea]);

  const shownNameError =
    state.submitted || state.nameTouched ? (state.nameError ?? undefined) : undefined;

  return {
    state,
    shownNameError,
    openForNew,
    openForEdit,
    close,
    setName,
    setColor,
    leaveName,
    save,
  };
}

export type AreaEditor = ReturnType<typeof useAreaEditor>;
