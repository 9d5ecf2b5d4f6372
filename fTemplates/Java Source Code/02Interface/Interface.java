/*
 * FileName
 * Created on FileDate
 */

public interface FileName {
}
